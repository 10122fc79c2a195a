# The Windows installer under Wine (added by its tests).
