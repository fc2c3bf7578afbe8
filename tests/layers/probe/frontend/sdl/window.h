// The header a forbidden include names.
