#include "common/settings.h"

#include "platform/environment.h"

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

/* The text of the variable `name` in value, or NULL when it is not set or
 * longer than any setting has a use for. */
static const char *setting_text(const char *name, char value[SETTING_TEXT_SIZE])
{
    return ReadEnvironment(name, value, SETTING_TEXT_SIZE) ? value : NULL;
}

uint32_t ThreadsSetting(void)
{
    char text[SETTING_TEXT_SIZE];
    uint32_t count;
    return ParseSettingNumber(setting_text("LZSS_THREADS", text), &count) ? count : 0;
}

int SplitSetting(uint32_t fields[SPLIT_SETTING_FIELDS])
{
    char text[SETTING_TEXT_SIZE];
    return ParseSettingList(setting_text("LZSS_SPLIT", text), fields, 4, SPLIT_SETTING_FIELDS);
}
