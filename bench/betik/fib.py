import sys, time

def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)

n = int(sys.argv[1])
t = time.process_time_ns()
r = fib(n)
print(r, time.process_time_ns() - t)
