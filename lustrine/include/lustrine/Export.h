/*
 * Marks symbols to stay visible outside the library, even under -fvisibility=hidden.
 */
#pragma once

#define LUSTRINE_EXPORT __attribute__((visibility("default")))
