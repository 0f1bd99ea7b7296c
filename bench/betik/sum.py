import sys, time

def total(n):
    s = 0
    for i in range(1, n + 1):
        s = s + i
    return s

n = int(sys.argv[1])
t = time.process_time_ns()
r = total(n)
print(r, time.process_time_ns() - t)
