#pragma once

// Marks what the module exports.
#define FACETRY_EXPORT __attribute__((visibility("default")))
