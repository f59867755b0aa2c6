/* Marbec: symbol export and C-linkage helpers shared by every public header. */
#ifndef MARBEC_EXPORT_H
#define MARBEC_EXPORT_H

#if defined(_WIN32) || defined(__OS2__)
#  if defined(MARBEC_BUILDING)
#    define MBC_API __declspec(dllexport)
#  else
#    define MBC_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__)
#  define MBC_API __attribute__((visibility("default")))
#else
#  define MBC_API
#endif

#ifdef __cplusplus
#  define MBC_BEGIN_C extern "C" {
#  define MBC_END_C }
#else
#  define MBC_BEGIN_C
#  define MBC_END_C
#endif

#if defined(__GNUC__)
#  define MBC_NORETURN __attribute__((noreturn))
#  define MBC_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#  define MBC_NORETURN
#  define MBC_PRINTF(f, a)
#endif

#endif
