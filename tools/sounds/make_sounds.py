#!/usr/bin/python3
"""Synthesises the packaged short sounds with plain math (16-bit mono WAV, 22050 Hz):
the button click, the table's effects (start, piece select, move, win, lose, draw), its calls
(capture, check, mate, time-out: struck wood, drums and gongs, no speech) and the preset chat
clips ChatVoice/Chat_0 .. Chat_13 (short distinct motifs). Every envelope starts and ends
softly so nothing clicks or stings. The output is byte-for-byte the same on every run.
    tools/sounds/make_sounds.py [--out ASSETS]
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# D major pentatonic from D4 upwards: the tunes of the table and the chat motifs use only these.
PENTA = [293.66, 329.63, 369.99, 440.00, 493.88, 587.33, 659.26, 739.99, 880.00, 987.77,
         1174.66, 1318.51]


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(i, n, attack, decay):
    """A raised-cosine attack, an exponential decay and a short fade to silence at the end."""
    t = i / RATE
    a = 1.0 if t >= attack else 0.5 - 0.5 * math.cos(math.pi * t / attack)
    tail = min(1.0, (n - i) / (0.01 * RATE))
    return a * math.exp(-t / decay) * tail


def strike(freqs, seconds, decay, attack=0.004, gains=None):
    """A struck body: decaying sine partials (bells, wood, gongs differ by their partials)."""
    n = int(seconds * RATE)
    gains = gains or [1.0 / (k + 1) for k in range(len(freqs))]
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(g * math.sin(2 * math.pi * f * t) * math.exp(-t * k * 3.0 / seconds)
                for k, (f, g) in enumerate(zip(freqs, gains)))
        out.append(s * envelope(i, n, attack, decay))
    return out


def knock(seed, seconds, bright, decay):
    """Noise through a one-pole low-pass: the dry part of wood meeting wood."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        y += bright * (rng.uniform(-1, 1) - y)
        out.append(y * envelope(i, n, 0.001, decay))
    return out


def bell(freq, seconds):
    return strike([freq, freq * 2.0, freq * 3.01], seconds, seconds / 3.5,
                  gains=[1.0, 0.35, 0.12])


def mix(*parts):
    """Each part is (start seconds, samples, gain)."""
    end = max(int(start * RATE) + len(samples) for start, samples, _ in parts)
    out = [0.0] * end
    for start, samples, gain in parts:
        base = int(start * RATE)
        for i, s in enumerate(samples):
            out[base + i] += s * gain
    return out


def tune(notes, step, length):
    return mix(*[(k * step, bell(f, length), 1.0) for k, f in enumerate(notes)])


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write(path, samples, peak=0.5):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = b"".join(struct.pack("<h", int(round(s * 32767)))
                    for s in normalise(samples, peak))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def wood(pitch, seconds, seed):
    body = strike([pitch, pitch * 2.07, pitch * 3.56], seconds, seconds / 4.0, attack=0.002,
                  gains=[1.0, 0.45, 0.2])
    return mix((0, body, 1.0), (0, knock(seed, seconds, 0.35, seconds / 8.0), 0.6))


def gong(freq, seconds):
    # Slightly detuned inharmonic partials beat slowly: the shimmer of a gong, not a siren.
    return strike([freq, freq * 1.003, freq * 1.48, freq * 2.13, freq * 2.79], seconds,
                  seconds / 2.5, attack=0.02, gains=[1.0, 0.8, 0.45, 0.25, 0.12])


def drum(freq, seconds, seed):
    n = int(seconds * RATE)
    # The skin's pitch falls a little as the stroke dies away.
    phase, body = 0.0, []
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * freq * (1.0 + 0.4 * math.exp(-t * 30)) / RATE
        body.append(math.sin(phase) * envelope(i, n, 0.002, seconds / 4.0))
    return mix((0, body, 1.0), (0, knock(seed, seconds, 0.2, seconds / 10.0), 0.3))


def chat_motif(i):
    """Fourteen two- and three-note figures, each with its own first note and contour."""
    first = PENTA[i % 7]
    up = PENTA[i % 7 + 2 + i // 7]
    notes = [first, up] if i % 2 == 0 else [up, first]
    if i >= 7:
        notes.append(PENTA[(i % 7) + 1])
    return tune(notes, 0.11, 0.32)


def sounds():
    out = {
        "Audio/Audio_BtnClick": (strike([1500, 2900], 0.045, 0.012, attack=0.001), 0.35),
        "Audio/Audio_PieceSelect": (wood(1180, 0.08, 1), 0.4),
        "Audio/Audio_Move": (wood(620, 0.16, 2), 0.6),
        "Audio/Audio_Start": (mix((0, gong(196, 1.2), 0.6),
                                  (0.05, tune([PENTA[0], PENTA[3], PENTA[5]], 0.14, 0.7), 0.5)),
                              0.5),
        "Audio/Audio_Win": (tune([PENTA[0], PENTA[2], PENTA[3], PENTA[5], PENTA[8]], 0.12, 0.9),
                            0.5),
        "Audio/Audio_Lose": (tune([PENTA[5], PENTA[3], PENTA[1], PENTA[0] / 2 * 1.5], 0.2, 0.9),
                             0.42),
        "Audio/Audio_Draw": (tune([PENTA[3], PENTA[0], PENTA[3]], 0.18, 0.8), 0.42),
        "Audio/Voice/Vo_Capture": (mix((0, drum(110, 0.35, 3), 1.0),
                                       (0.0, wood(420, 0.12, 4), 0.5)), 0.6),
        "Audio/Voice/Vo_Check": (mix((0, gong(523.25, 0.6), 1.0), (0.16, gong(523.25, 0.5), 0.8)),
                                 0.5),
        "Audio/Voice/Vo_Mate": (mix((0, drum(82, 0.5, 5), 0.8), (0.05, gong(146.83, 1.6), 1.0)),
                                0.6),
        "Audio/Voice/Vo_Timeout": (tune([PENTA[4], PENTA[2], PENTA[0]], 0.22, 0.35), 0.45),
    }
    for i in range(14):
        out[f"ChatVoice/Chat_{i}"] = (chat_motif(i), 0.45)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=ROOT, help="the assets folder to write into")
    args = parser.parse_args()
    for name, (samples, peak) in sounds().items():
        write(os.path.join(args.out, name + ".wav"), samples, peak)


if __name__ == "__main__":
    main()
