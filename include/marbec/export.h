/* Marbec: symbol export and C-linkage helpers shared by every public header. */
#ifndef MARBEC_EXPORT_H
#define MARBEC_EXPORT_H

/* On Windows and OS/2 the DLL's exports come from its module-definition file
   (marbec.def), so building the library marks nothing; programs that link the
   library's objects directly define MARBEC_STATIC. */
#if defined(_WIN32) || defined(__OS2__)
#if defined(MARBEC_BUILDING) || defined(MARBEC_STATIC)
#define MBC_API
#else
#define MBC_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define MBC_API __attribute__((visibility("default")))
#else
#define MBC_API
#endif

#ifdef __cplusplus
#define MBC_BEGIN_C extern "C" {
#define MBC_END_C }
#else
#define MBC_BEGIN_C
#define MBC_END_C
#endif

#if defined(__GNUC__)
#define MBC_NORETURN __attribute__((noreturn))
#define MBC_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define MBC_NORETURN
#define MBC_PRINTF(f, a)
#endif

#endif
