#!/usr/bin/env python3
"""Writes the notices' chime NOTWAV2024.wav: two soft bell tones (E6 then B5), 16-bit PCM
mono at 22050 Hz, about 0.4 s. Run from this folder: python3 chime.py"""
import math
import struct
import wave

RATE = 22050
LENGTH = 0.42


def tone(t, start, freq):
    # A bell: quick attack, exponential decay, a quiet octave partial.
    if t < start:
        return 0.0
    d = t - start
    env = min(d / 0.006, 1.0) * math.exp(-d * 9.0)
    return env * (math.sin(2 * math.pi * freq * d) + 0.25 * math.sin(4 * math.pi * freq * d))


frames = bytearray()
n = int(RATE * LENGTH)
for i in range(n):
    t = i / RATE
    v = 0.34 * (tone(t, 0.0, 1318.5) + tone(t, 0.14, 987.8))
    fade = min(1.0, (n - i) / (RATE * 0.02))
    frames += struct.pack('<h', int(max(-1.0, min(1.0, v * fade)) * 32767))

with wave.open('NOTWAV2024.wav', 'wb') as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(bytes(frames))
