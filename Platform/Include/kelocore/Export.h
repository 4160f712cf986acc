#pragma once

/// Marks what the shared library exports; everything else in it is hidden.
#if defined(_WIN32) && defined(CANTRIX_BUILDING_LIBRARY)
#define CANTRIX_API __declspec(dllexport)
#elif defined(_WIN32)
#define CANTRIX_API __declspec(dllimport)
#else
#define CANTRIX_API __attribute__((visibility("default")))
#endif
