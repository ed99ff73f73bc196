// App-wide state providers live here.
