// Replaced as the drawing services arrive.
