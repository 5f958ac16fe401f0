// Replaced as the engine services arrive.
