var a: array[1..100000, 1..100000] of array[1..100000] of Byte; begin end.
