// The HTTP client lives here.
