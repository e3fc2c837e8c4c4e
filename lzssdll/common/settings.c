#include "common/settings.h"

#include <stdlib.h>

/* Reads the digits at text into *value; returns what follows them, or NULL
 * when text does not start with a digit. Too many digits stay UINT32_MAX,
 * as strtoul stays at its largest. */
static const char *parse_digits(const char *text, uint32_t *value)
{
    if (*text < '0' || *text > '9')
        return NULL;
    uint64_t number = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        number = number * 10 + (uint64_t)(*text - '0');
        if (number > UINT32_MAX)
            number = UINT32_MAX;
    }
    *value = (uint32_t)number;
    return text;
}

int ParseSettingNumber(const char *text, uint32_t *value)
{
    return ParseSettingList(text, value, 1, 1);
}

int ParseSettingList(const char *text, uint32_t *values, int least, int most)
{
    if (text == NULL)
        return 0;
    int count = 0;
    for (;;) {
        uint32_t number;
        text = parse_digits(text, &number);
        if (text == NULL || count == most)
            return 0;
        values[count++] = number;
        if (*text == '\0')
            return count >= least ? count : 0;
        if (*text++ != ',')
            return 0;
    }
}

uint32_t ThreadsSetting(void)
{
    uint32_t count;
    return ParseSettingNumber(getenv("LZSS_THREADS"), &count) ? count : 0;
}

int SplitSetting(uint32_t fields[SPLIT_SETTING_FIELDS])
{
    return ParseSettingList(getenv("LZSS_SPLIT"), fields, 4, SPLIT_SETTING_FIELDS);
}
