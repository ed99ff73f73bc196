// Common UI kit.
