#!/usr/bin/env python3
"""Writes the desktop notes' alarm NOTWAV.wav: three short bell strokes (A5), 16-bit PCM
mono at 22050 Hz, about 0.6 s. Run from this folder: python3 alarm.py"""
import math
import struct
import wave

RATE = 22050
LENGTH = 0.6


def stroke(t, start, freq):
    # A small bell struck: quick attack, fast decay, a quiet fifth above.
    if t < start:
        return 0.0
    d = t - start
    env = min(d / 0.004, 1.0) * math.exp(-d * 14.0)
    return env * (math.sin(2 * math.pi * freq * d) + 0.2 * math.sin(3 * math.pi * freq * d))


frames = bytearray()
n = int(RATE * LENGTH)
for i in range(n):
    t = i / RATE
    v = 0.3 * sum(stroke(t, s, 880.0) for s in (0.0, 0.16, 0.32))
    fade = min(1.0, (n - i) / (RATE * 0.02))
    frames += struct.pack('<h', int(max(-1.0, min(1.0, v * fade)) * 32767))

with wave.open('NOTWAV.wav', 'wb') as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(bytes(frames))
