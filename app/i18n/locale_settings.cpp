// Language service and locale settings live here.
