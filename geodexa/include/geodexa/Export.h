#pragma once

// Marks what the module exports.
#define GEODEXA_EXPORT __attribute__((visibility("default")))
