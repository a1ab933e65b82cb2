#!/usr/bin/env python3
# Writes the expected bank text files of the tests' payment table, worked out
# from the layouts independently of the program's code.
import os, sys
from decimal import Decimal, ROUND_HALF_UP

DOS = dict(zip("ÇĞİÖŞÜçğıöşü", [0x80, 0xA6, 0x98, 0x99, 0x9E, 0x9A, 0x87, 0xA7, 0x8D, 0x94, 0x9F, 0x81]))

def ansi(s):  # Windows-1254 bytes; DOS letters pass as their raw byte
    out = bytearray()
    for c in s:
        if isinstance(c, int):
            out.append(c)
        else:
            out += c.encode("cp1254")
    return bytes(out)

def dos(s):
    return [DOS.get(c, c) for c in s]

def zp(t, n): return t[:n] if len(t) > n else "0" * (n - len(t)) + t
def bp(t, n): return t[:n] if len(t) > n else t + " " * (n - len(t))
def fill(t, n): return t if len(t) >= n else list(t) + [" "] * (n - len(t))
def d15(v): return zp(("%.2f" % v).replace(".", ""), 15)
def p18(v): return zp("%.2f" % v, 18)
def p15(v): return zp("%.2f" % v, 15)
def w11(v): return zp(str(int(Decimal(str(v)).quantize(Decimal("1"), ROUND_HALF_UP))), 11)

rows = [  # PerAdi, Soyadi, BankHesNo, KimlikNo, NetOdenen
    ("Çağrı", "Karadağoğulları", "12345678", "12345678950", 1234.56),
    ("Şükrü İlhan", "Güneş", "TR330006100519786457841326", "98765432150", 1234.50),
    ("Ayşe", "Yılmaz", "12-345-67", "24680135784", 1234.49),
]
FirmaKodu, SubeKodu, FirmaHesNo, Aciklama = "1234", "12", "98765", "Mart Maaşı"
FLen, SLen, HLen = 4, 4, 26
ode, gon = (2024, 3, 5), (2024, 3, 4)
islem = (2024, 3, 31)
F, S, H = zp(FirmaKodu, FLen), zp(SubeKodu, SLen), zp(FirmaHesNo, HLen)
T = sum(r[4] for r in rows)
C = len(rows)
yymmdd = lambda d: "%02d%02d%02d" % (d[0] % 100, d[1], d[2])

def B(r): return zp(r[2], HLen)
def full(r): return r[0] + " " + r[1]

files = {}
files["AkBank.txt"] = [
    "X;" + bp("E-MACRO-MAAS", 15) + ";" + bp("7.0.0", 10) + ";" + bp("STANDART", 20) + ";" + " " * 20,
    F + "0" + yymmdd(ode) + "00000000" + H + "00" + "%02d%04d" % (gon[1], gon[0]) + " " * 11 + d15(T) + "%05d" % C
    + " " * 62,
] + [F + "1" + yymmdd(ode) + "00000000" + B(r) + " " * 8 + bp(r[3], 11) + d15(r[4]) + "00000" + " " * 42
     + bp(full(r), 20) for r in rows]
files["AkBank2.txt"] = [F + "0" + yymmdd(ode) + S + H + "00" + yymmdd(gon) + d15(T) + "%05d" % C] + [
    F + "1" + yymmdd(ode) + S + B(r) + "00" + yymmdd(gon) + d15(r[4]) + "00000" for r in rows]
files["FinansBank.txt"] = [B(r) + p18(r[4]) for r in rows]
files["IsBank.txt"] = ["106" + S + F + "".join(fill(FirmaHesNo, 25)) + "TRY" + "F"] + [
    "2H" + S + B(r) + " " + p15(r[4]) + "".join(fill(full(r)[:25], 25)) + "".join(fill(Aciklama, 70))
    for r in rows] + ["3" + "%018d" % C + p15(T)]
files["PamukBank.txt"] = [
    list("%04d%02d%02d" % ode + F + S + H + S + B(r) + w11(r[4])) + fill(dos(full(r)[:25]), 25)
    + list("".join(fill(Aciklama, 25))) for r in rows]
files["YapiKredi.txt"] = [F + "%02d%04d%02d%02d%04d" % (islem[1], islem[0], islem[2], islem[1], islem[0]) + "MTRL"] + [
    list(S + B(r)) + fill(dos(r[0][:12]), 12) + fill(dos(r[1][:13]), 13) + list("000000000" + p15(r[4]))
    for r in rows]

out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
for name, lines in files.items():
    with open(os.path.join(out, name), "wb") as f:
        for l in lines:
            f.write(ansi(l) + b"\r\n")
