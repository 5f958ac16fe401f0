// Replaced as the services arrive.
