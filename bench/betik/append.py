import sys, time

def build(n):
    s = ''
    for i in range(1, n + 1):
        s = s + 'x'
    return len(s)

n = int(sys.argv[1])
t = time.process_time_ns()
r = build(n)
print(r, time.process_time_ns() - t)
