// Route table.
