# The same work as bench/pascal/loop.pas, written as plain Python.


def mix(a, b):
    return (a * 31 + b) % 1000003


def count(counter, n):
    return counter + n % 7


def main():
    total = 0
    calls = 0
    acc = 0
    s = ''
    for i in range(1, 10000001):
        total = mix(total, i)
        acc = acc + (i ^ total) // 3
        if i % 1000 == 0:
            s = s + str(total % 10)
        if (i & 1023) == 0:
            calls = count(calls, i)
    print(str(total) + ' ' + str(acc) + ' ' + str(calls) + ' ' + str(len(s)) + ' ' + s[:20])


main()
