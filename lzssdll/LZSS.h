/*
 * LZSS.h - public interface of the LZSS codec library, file "LZSS.DLL".
 *
 * The library compresses and expands whole memory buffers with an LZSS
 * sliding-window coder: a 4096-byte ring, matches of 3 to 18 bytes found
 * through binary search trees (one per first byte value), eight codes to a
 * flag byte. It exports exactly the ten functions below under their plain
 * names with C linkage. Programs may link against it or load it at run time
 * by its file name and look the functions up by name.
 *
 * Compressed stream
 * -----------------
 *   offset 0, 4 bytes : uncompressed length, unsigned 32-bit little-endian
 *   offset 4, ...     : groups, up to the end of the buffer
 *
 *   A group is one flag byte followed by one to eight items. Bit k of the
 *   flag byte (least significant first) describes item k: 1 is a literal,
 *   0 a match. Only the last group may hold fewer than eight items; its
 *   unused flag bits are 0.
 *     literal : one byte, the data byte itself.
 *     match   : two bytes A, B. Ring position = A | ((B & 0xF0) << 4),
 *               an absolute position in the ring, not a distance.
 *               Length = (B & 0x0F) + 3, so 3 to 18 bytes.
 *   The stream has no end marker: it ends where the buffer ends.
 *
 *   Ring: positions 0 to 4077 hold 0x20 (space) when a stream begins; the
 *   first data byte goes to position 4078 and each further byte to the next
 *   position modulo 4096. A match copies its bytes one at a time from its
 *   position onwards (modulo 4096), each byte stored before the next is
 *   fetched, so a match may overlap the bytes it produces.
 *
 * Thread safety
 * -------------
 *   All coding state is static, one set per process, so one call of Encode
 *   or Decode runs at a time. A call that starts while another is running,
 *   from another thread or from inside the progress callback, is refused at
 *   once as a failed call of its kind and touches nothing: Encode sets
 *   *dst_len to 0, Decode sets it to 0 and returns 0. The running call goes
 *   on unharmed. Callers that share the library between threads must take
 *   turns themselves. The callback runs synchronously on the calling
 *   thread, between two items; it may call GetProgressCount and the three
 *   information functions.
 *
 * Threads of its own
 * ------------------
 *   Encode codes an input of 2 MiB or more on several threads: as many as
 *   the cores the process may run on, or as the environment variable
 *   LZSS_THREADS says (1: none but the caller's). The stream, its length,
 *   the progress counts and what the call leaves for the next are the same
 *   with any number of threads. The callback still runs on the calling
 *   thread, and the call returns only when its threads have ended; on
 *   POSIX systems they block every signal but those of a fault (SIGBUS,
 *   SIGSEGV, SIGFPE, SIGILL), which a caller's handler may answer, as for
 *   a page of a mapped buffer that is gone. When threads or memory for them
 *   are short, the call codes on the calling thread alone.
 *
 * Memory
 * ------
 *   Every buffer passed in belongs to the caller. Encode of a large input
 *   allocates working memory for its threads and frees it before it
 *   returns; nothing else is allocated.
 *   The information texts belong to the library and stay valid while it is
 *   loaded; every call returns the same pointer.
 */
#ifndef LZSS_H
#define LZSS_H

#include <stdint.h>

/* Every export uses the cdecl convention; on x86-64 Linux that is the only
 * convention there is, on 32-bit x86 and on Windows it has to be spelled. */
#if defined(_WIN32) || defined(__i386__)
#  if defined(_MSC_VER)
#    define LZSS_CALL __cdecl
#  else
#    define LZSS_CALL __attribute__((cdecl))
#  endif
#else
#  define LZSS_CALL
#endif

#if defined(LZSS_BUILDING_LIBRARY)
#  if defined(_WIN32)
#    define LZSS_API __declspec(dllexport)
#  else
#    define LZSS_API __attribute__((visibility("default")))
#  endif
#else
#  define LZSS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The progress callback: no arguments, no result. */
typedef void (LZSS_CALL *ProgressEventProc)(void);

/* "VORN_LZSS_CODEC_x86": the library's information text. */
LZSS_API const char *LZSS_CALL GetDLLinfo(void);

/* "1.2.1": the library's version text. */
LZSS_API const char *LZSS_CALL GetDLLversion(void);

/* The names of the library's functions, ten lines of 140 characters in all,
 * each ended by a line feed. */
LZSS_API const char *LZSS_CALL GetFunctionList(void);

/* The largest input whose output bound GetMaxEncoded can give: 2^31 - 5.
 * Encode refuses a longer one. */
#define LZSS_MAX_ENCODE_INPUT 2147483643

/* The longest stream Decode takes, 2^31 - 1: its progress count, a signed
 * 32-bit number, reaches the stream's length. Decode refuses a longer one;
 * Encode never makes one. */
#define LZSS_MAX_DECODE_INPUT 2147483647

/* n + 4: the size of the output buffer Encode needs for n input bytes, for
 * n from 0 to LZSS_MAX_ENCODE_INPUT. For a larger or a negative n no bound
 * fits the result, and it is -1. */
LZSS_API int32_t LZSS_CALL GetMaxEncoded(int32_t n);

/* The uncompressed length a stream declares: its first four bytes as a
 * little-endian number, the size of the output buffer Decode needs.
 * Reads exactly four bytes; src must hold at least that many. */
LZSS_API uint32_t LZSS_CALL GetMaxDecoded(const uint8_t *src);

/* Stores the callback that Encode and Decode notify while they run,
 * replacing any earlier one. NULL switches notifications off. */
LZSS_API void LZSS_CALL RegisterProgressEvent(ProgressEventProc callback);

/* Calls the registered callback, if there is one. */
LZSS_API void LZSS_CALL OnProgressEvent(void);

/* The progress count: bytes of the running call's source consumed so far,
 * never more than its src_len and never negative, as the longest source
 * either direction takes fits it. Keeps the last value between calls. */
LZSS_API int32_t LZSS_CALL GetProgressCount(void);

/* Compresses src[0 .. src_len-1] into a stream at dst.
 *
 * dst must hold GetMaxEncoded(src_len) = src_len + 4 bytes. Set *dst_len to
 * 0 before the call. Afterwards *dst_len holds the stream's length, or 0
 * when the stream would be longer than src_len: the data does not compress
 * and should be stored as it is. An empty input writes the four zero bytes
 * of the length and leaves *dst_len untouched. A call refused because
 * another is running, or because src_len is above LZSS_MAX_ENCODE_INPUT,
 * reads and writes nothing, does not notify and sets *dst_len to 0.
 *
 * Notifies after its first item, each time another 1024 input bytes have
 * been taken, and once at its successful end with the count src_len.
 *
 * For inputs shorter than 35 bytes the match positions chosen (never the
 * data they decode to) may depend on earlier calls of either direction. */
LZSS_API void LZSS_CALL Encode(uint8_t *dst, uint32_t *dst_len,
                               const uint8_t *src, uint32_t src_len);

/* Expands the src_len-byte stream at src into dst.
 *
 * When src_len is at least 4, dst must hold GetMaxDecoded(src) bytes.
 * Stores the number of bytes produced through dst_len and returns it.
 * Returns 0 when src_len is less than 4 and when the stream would produce
 * more bytes than it declares. A stream cut short anywhere yields the bytes
 * of its complete items, which may be fewer than declared: compare the
 * result with GetMaxDecoded(src) to detect that. A call refused because
 * another is running, or because src_len is above LZSS_MAX_DECODE_INPUT,
 * reads and writes nothing, does not notify, sets *dst_len to 0 and
 * returns 0.
 *
 * Never reads outside src[0 .. src_len-1] nor writes outside
 * dst[0 .. declared-1], whatever the input. Bytes of dst past the count
 * returned may have been written to and hold nothing of use. While it runs it notifies
 * each time another 1024 source bytes have been consumed, and once at its
 * end with the count src_len; not at the end of a failure. */
LZSS_API uint32_t LZSS_CALL Decode(uint8_t *dst, uint32_t *dst_len,
                                   const uint8_t *src, uint32_t src_len);

#ifdef __cplusplus
}
#endif

#endif /* LZSS_H */
