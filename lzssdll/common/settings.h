/* The codec's tuning from the environment. Every LZSS_* variable is read
 * here, and through one parser, so that each takes numbers the same way.
 * Internal to the library.
 *
 *   LZSS_THREADS  how many threads Encode may use (thread_count.c)
 *   LZSS_SPLIT    the sizes that cut an input for those threads, so that
 *                 tests can run the split on small inputs (split_plan.c)
 *
 * A number is decimal digits and nothing else: no sign, no spaces, no
 * other text around it. One past UINT32_MAX reads as UINT32_MAX. A
 * variable that does not hold what it should, or holds more than
 * SETTING_TEXT_SIZE - 1 characters, is taken as not set. On Windows the
 * variables are read from the process's environment, where
 * SetEnvironmentVariable puts them, not from the C runtime's copy. */
#ifndef LZSS_SETTINGS_H
#define LZSS_SETTINGS_H

#include <stdint.h>

/* Room for a variable's text, its NUL included. */
#define SETTING_TEXT_SIZE 256

/* 1 and *value when the whole of text is one number, else 0. */
int ParseSettingNumber(const char *text, uint32_t *value);

/* How many numbers text holds, stored into values, when the whole of it is
 * from `least` to `most` numbers separated by single commas; else 0, and
 * what values holds is of no use. */
int ParseSettingList(const char *text, uint32_t *values, int least, int most);

/* LZSS_THREADS, or 0 when it is not set or holds no number. */
uint32_t ThreadsSetting(void);

/* LZSS_SPLIT="min_input,segment,warm_up,checkpoint_step[,overrun]": the
 * count of its numbers (4 or 5), stored into fields; 0 when it is not set
 * or holds anything else. */
#define SPLIT_SETTING_FIELDS 5
int SplitSetting(uint32_t fields[SPLIT_SETTING_FIELDS]);

#endif
