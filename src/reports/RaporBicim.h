#pragma once
// Turkish formats that report templates print: numbers 1.234,56, dates
// dd.mm.yyyy, month names and amounts in words.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "components/Yuvarlama.h"

// OndalikBirim (whole units of `ondalik` decimals, half away from zero on the
// decimal value: 2,675 gives 268) comes from the money module.

// 1.234.567,89; negative with a leading "-"; `sifirBos` prints an amount
// that rounds to zero as an empty text.
QString SayiBicimle(double deger, int ondalik = 2, bool sifirBos = false);
// The same from whole units (kuruş at two decimals).
QString BirimBicimle(qint64 birim, int ondalik = 2, bool sifirBos = false);

QString TarihBicimle(const QDate &tarih);  // dd.mm.yyyy, empty when invalid
QString AyAdi(int ay);                     // "Ocak" .. "Aralık", empty outside 1..12

// Whole number in Turkish words, apart: 1000 "bin", 1001000 "bir milyon bin".
QString SayiYaziyla(qint64 sayi);
// An amount as payment documents write it: "yalnız otuz bir bin altı yüz
// yirmi sekiz TL altmış bir Kr"; words apart, lower case, the lira part
// left out when zero and the kuruş part when zero.
QString TutarYaziyla(double tutar);

// A cell format of a template: "metin" (default), "sayi" with decimals
// ("sayi:2"; ":bos" blanks zero), "tarih", "ay" (month name of a number or
// date), "yazi" (amount in words).
struct TBicim {
    enum Tur { Metin, Sayi, Tarih, Ay, Yazi };
    Tur tur = Metin;
    int ondalik = 2;
    bool sifirBos = false;
    bool sayisal() const { return tur == Sayi; }
};
// False with `hata` set when the text is no format.
bool BicimCoz(const QString &metin, TBicim &bicim, QString &hata);
QString DegerBicimle(const QVariant &deger, const TBicim &bicim);
