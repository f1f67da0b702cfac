// A source for targets that need one and have none of their own: the game
// library, and the empty program that owns the tests' precompiled headers.
