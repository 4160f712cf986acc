#pragma once

/// Marks what the shared library exports; everything else in it is hidden.
#if defined(_WIN32) && defined(CANTRIX_BUILDING_LIBRARY)
#define CANTRIX_API __declspec(dllexport)
#elif defined(_WIN32)
#define CANTRIX_API __declspec(dllimport)
#else
#define CANTRIX_API __attribute__((visibility("default")))
#endif

/// Marks an inline class whose objects pass between the library and a host, so that `dynamic_cast` knows
/// them on both sides. It must not be `final`, or a compiler may go by the address of its own vtable.
#if defined(_WIN32)
#define CANTRIX_SHARED_TYPE
#else
#define CANTRIX_SHARED_TYPE CANTRIX_API
#endif
