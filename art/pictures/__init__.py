"""Every module here draws a family of the game's pictures and registers them on import."""
