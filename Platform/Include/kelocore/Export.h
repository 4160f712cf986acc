#pragma once

/// Marks what the shared library exports; everything else in it is hidden.
#if defined(_WIN32) && defined(CANTRIX_BUILDING_LIBRARY)
#define CANTRIX_API __declspec(dllexport)
#elif defined(_WIN32)
#define CANTRIX_API __declspec(dllimport)
#else
#define CANTRIX_API __attribute__((visibility("default")))
#endif

/// Marks an inline class whose objects pass between the library and a host, for `dynamic_cast` to know them on
/// both sides. Such a class is not `final` either: a compiler may then go by the address of its own vtable.
#if defined(_WIN32)
#define CANTRIX_SHARED_TYPE
#else
#define CANTRIX_SHARED_TYPE CANTRIX_API
#endif
