/*
 * Produces bank payment files from the payment rows of a year. TBankaTanimlari reads bank
 * definitions (field widths, labels, file name) from a CSV file. BankBilHazirla and BankBilYaz
 * keep the institution's bank details in the first BankBil row. OdemeSatirlariOku and
 * TOdemeSatirlari read the BankOde rows, and TOdemeSatirlari also saves edited rows in one
 * transaction. TBankaDosyasi joins a definition, those details and the rows: Sorunlar checks them,
 * and Yaz writes either a fixed-width text file or a filled workbook, chosen from the bank number
 * through DuzenTuru, and refuses to write while any problem remains.
 */
#include "exports/BankOdeListesi.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

#include "components/CsvFiles.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "components/Yuvarlama.h"
#include "exports/CalismaKitabi.h"
#include "records/KimlikDenetimi.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

using namespace BankaAlan;

// ------------------------------------------------------------ definitions

bool TBankaTanimlari::Oku(const QString &dosya) {
    // Cleared first, so a file that cannot be opened leaves an empty list rather than the previous
    // definitions.
    m_bankalar.clear();
    // Shipped as UTF-8; a clerk's copy saved by another program may be in
    // the ANSI code page, which the component takes when no encoding is given.
    TCsvFiles::Encoding kod;
    {
        // The file is read here only to detect its encoding. The QFile closes at the end of this
        // block, before the CSV component opens the same path.
        QFile f(dosya);
        if (!f.open(QIODevice::ReadOnly)) return false;
        if (LibDovrik::MetinCoz(f.readAll()).Kod == LibDovrik::TMetinCozumu::Utf8) kod = QStringConverter::Utf8;
    }
    TCsvFiles csv;
    csv.SetStrictDelimiter(true);
    if (!csv.OpenData(dosya, kod)) return false;
    csv.SetSortedFieldName(QStringLiteral("BankaAdi"));
    // Records are visited through the BankaAdi sort, so m_bankalar, and the names Adlar returns,
    // come out in bank-name order rather than file order.
    for (int p = 0; p < csv.SortedCount(); ++p) {
        csv.SortedRecNo(p);
        TBankaTanimi b;
        b.BankaAdi = csv.GetString(QStringLiteral("BankaAdi"));
        b.BankaNo = int(csv.GetInteger(QStringLiteral("BankaNo")));
        b.DosyaAdi = csv.GetString(QStringLiteral("DosyaAdi"));
        // A definition without a file name falls back to Banka.Txt, the same default OnerilenAd
        // uses.
        if (b.DosyaAdi.isEmpty()) b.DosyaAdi = QStringLiteral("Banka.Txt");
        b.SubeKoduLen = int(csv.GetInteger(QStringLiteral("SubeKoduLen")));
        b.HesapNoLen = int(csv.GetInteger(QStringLiteral("HesapNoLen")));
        b.FirmaKoduLen = int(csv.GetInteger(QStringLiteral("FirmaKoduLen")));
        b.LabelSubeKodu = csv.GetString(QStringLiteral("LabelSubeKodu"));
        b.LabelFirmaHesNo = csv.GetString(QStringLiteral("LabelFirmaHesNo"));
        b.LabelFirmaKodu = csv.GetString(QStringLiteral("LabelFirmaKodu"));
        b.LabelAciklama = csv.GetString(QStringLiteral("LabelAciklama"));
        m_bankalar << b;
    }
    csv.CloseData();
    return true;
}

QStringList TBankaTanimlari::Adlar() const {
    QStringList l;
    for (const TBankaTanimi &b : m_bankalar) l << b.BankaAdi;
    return l;
}

const TBankaTanimi *TBankaTanimlari::Bul(const QString &bankaAdi) const {
    // Both sides are trimmed and lowered with KucukHarfMetin, so spacing and case do not matter.
    // With duplicate names the first in sorted order wins. The returned pointer points into
    // m_bankalar and is dropped by the next Oku.
    const QString aranan = LibDovrik::KucukHarfMetin(bankaAdi.trimmed());
    for (const TBankaTanimi &b : m_bankalar)
        if (LibDovrik::KucukHarfMetin(b.BankaAdi.trimmed()) == aranan) return &b;
    return nullptr;
}

// ------------------------------------------------------------ tables

TBankaBilgisi BankBilHazirla(TEdbDatabase &data, const QString &ilkBanka, const QDate &islemTarihi) {
    const QString tablo = Q(TableName(Tbl::BankBil));
    QSqlQuery q = data.Exec(QStringLiteral("SELECT * FROM %1").arg(tablo));
    TBankaBilgisi b;
    // Only the first row of BankBil is read; the table is used as one settings row.
    if (NextChecked(q, QStringLiteral("BankBil"))) {
        const QSqlRecord r = q.record();
        b.BankaAdi = r.value("BankaAdi").toString();
        b.SubeKodu = r.value("SubeKodu").toString();
        b.FirmaKodu = r.value("FirmaKodu").toString();
        b.FirmaHesNo = r.value("FirmaHesNo").toString();
        b.Aciklama = r.value("Aciklama").toString();
        b.DosyaAdi = r.value("DosyaAdi").toString();
        q.finish();
    } else {
        // With no row yet, one is inserted holding only the bank name. BankBilYaz below fills in
        // the '000' defaults and the description, and DosyaAdi stays empty.
        q.finish();
        b.BankaAdi = ilkBanka;
        b.SubeKodu = b.FirmaKodu = b.FirmaHesNo = QStringLiteral("000");
        b.Aciklama = QStringLiteral("Personel Maaşları");
        data.Exec(QStringLiteral("INSERT INTO %1 (BankaAdi) VALUES (?)").arg(tablo), {b.BankaAdi});
    }
    // Both dates are reset to the processing date on every call, whatever was stored, and written
    // back at once.
    b.GonTarihi = b.OdeTarihi = islemTarihi;
    BankBilYaz(data, b);
    return b;
}

void BankBilYaz(TEdbDatabase &data, const TBankaBilgisi &b) {
    // The UPDATE has no WHERE clause, so it sets every row of BankBil; with the one row
    // BankBilHazirla keeps, that is the settings row.
    data.Exec(QStringLiteral("UPDATE %1 SET BankaAdi = ?, SubeKodu = ?, FirmaKodu = ?, FirmaHesNo = ?, Aciklama = ?, "
                             "DosyaAdi = ?, GonTarihi = ?, OdeTarihi = ?")
                  .arg(Q(TableName(Tbl::BankBil))),
              {b.BankaAdi, b.SubeKodu, b.FirmaKodu, b.FirmaHesNo, b.Aciklama, b.DosyaAdi, b.GonTarihi, b.OdeTarihi});
}

namespace {
// A payment row from its columns, whoever read them.
template <typename Deger>
TOdemeSatiri OdemeSatiri(const Deger &deger) {
    // deger is any callable that maps a column name to a QVariant-like value, so query records and
    // dataset rows build rows the same way.
    TOdemeSatiri s;
    s.KayitNo = deger(QStringLiteral("KayitNo")).toInt();
    s.PerAdi = deger(QStringLiteral("PerAdi")).toString();
    s.Soyadi = deger(QStringLiteral("Soyadi")).toString();
    s.KadroTipi = deger(QStringLiteral("KadroTipi")).toInt();
    // The account passes through IbanDuzelt on every read, so the snapshot AyniSatir compares
    // against holds the adjusted form.
    s.BankHesNo = IbanDuzelt(deger(QStringLiteral("BankHesNo")).toString());
    s.KimlikNo = deger(QStringLiteral("KimlikNo")).toString();
    s.OdeTutari = deger(QStringLiteral("OdeTutari")).toDouble();
    // Columns Ozel1Kes to Ozel4Kes fill Ozel[0] to Ozel[3].
    for (int i = 0; i < 4; ++i) s.Ozel[i] = deger(QStringLiteral("Ozel%1Kes").arg(i + 1)).toDouble();
    s.NetOdenen = deger(QStringLiteral("NetOdenen")).toDouble();
    return s;
}

// The columns the window edits are the same.
bool AyniSatir(const TOdemeSatiri &a, const TOdemeSatiri &b) {
    // KayitNo and KadroTipi are left out, since Kaydet does not write them. Amounts compare
    // exactly as doubles, so any change in value counts as an edit.
    return a.BankHesNo == b.BankHesNo && a.PerAdi == b.PerAdi && a.Soyadi == b.Soyadi && a.KimlikNo == b.KimlikNo &&
           a.OdeTutari == b.OdeTutari && a.NetOdenen == b.NetOdenen && std::equal(a.Ozel, a.Ozel + 4, b.Ozel);
}
}  // namespace

QList<TOdemeSatiri> OdemeSatirlariOku(TEdbDatabase &yil) {
    QSqlQuery q = yil.Exec(QStringLiteral("SELECT * FROM %1 ORDER BY KayitNo").arg(Q(TableName(Tbl::BankOde))));
    QList<TOdemeSatiri> l;
    while (NextChecked(q, QStringLiteral("BankOde"))) {
        const QSqlRecord r = q.record();
        l << OdemeSatiri([&r](const QString &kolon) { return r.value(kolon); });
    }
    return l;
}

TOdemeSatirlari::TOdemeSatirlari(TEdbDatabase &yil) : m_kayitlar(yil, TableName(Tbl::BankOde)) {
    // The KayitNo order makes dataset row r and m_satirlar[r] the same payment, which Kaydet
    // relies on when it compares by index.
    m_kayitlar.SetOrder(QStringLiteral("KayitNo"));
    // A row changed by another connection is a conflict, not an error.
    m_kayitlar.SetOnUpdateError(true);
}

void TOdemeSatirlari::Oku() {
    m_kayitlar.Open();
    // m_satirlar is rebuilt as a snapshot of what is stored; Kaydet compares the edits against it.
    m_satirlar.clear();
    for (int r = 0; r < m_kayitlar.RecordCount(); ++r)
        m_satirlar << OdemeSatiri([this, r](const QString &kolon) { return m_kayitlar.ValueAt(r, kolon); });
}

TEdbDataset::Result TOdemeSatirlari::Kaydet(const QList<TOdemeSatiri> &yeni, QString &hata) {
    TEdbDataset::Result sonuc = TEdbDataset::Result::Ok;
    try {
        TEdbTransaction tx(m_kayitlar.Database());
        // Only indexes present in both lists are visited; rows past the shorter list are neither
        // inserted nor deleted.
        for (int r = 0; r < yeni.size() && r < m_satirlar.size(); ++r) {
            const TOdemeSatiri &s = yeni[r];
            // Unchanged rows are skipped, so a save touches only the rows the window edited.
            if (AyniSatir(s, m_satirlar[r])) continue;
            // The row is found by KayitNo, not by position; a miss is reported as a conflict.
            if (!m_kayitlar.Locate(QStringLiteral("KayitNo"), s.KayitNo)) {
                hata = QStringLiteral("S.No %1 ödeme satırı, okunduktan sonra başka bir kullanıcı tarafından silinmiş.")
                           .arg(s.KayitNo);
                sonuc = TEdbDataset::Result::Conflict;
                break;
            }
            m_kayitlar.SetValue(QStringLiteral("BankHesNo"), s.BankHesNo);
            m_kayitlar.SetValue(QStringLiteral("PerAdi"), s.PerAdi);
            m_kayitlar.SetValue(QStringLiteral("Soyadi"), s.Soyadi);
            m_kayitlar.SetValue(QStringLiteral("KimlikNo"), s.KimlikNo);
            m_kayitlar.SetValue(QStringLiteral("OdeTutari"), s.OdeTutari);
            for (int i = 0; i < 4; ++i) m_kayitlar.SetValue(QStringLiteral("Ozel%1Kes").arg(i + 1), s.Ozel[i]);
            m_kayitlar.SetValue(QStringLiteral("NetOdenen"), s.NetOdenen);
            // Any result other than Ok stops the loop with the transaction uncommitted.
            sonuc = m_kayitlar.Post();
            if (sonuc != TEdbDataset::Result::Ok) break;
        }
        if (sonuc == TEdbDataset::Result::Ok) {
            // Commit runs only when every changed row posted Ok. The new list then becomes the
            // snapshot, so the next save compares against it.
            tx.Commit();
            m_satirlar = yeni;
            return sonuc;
        }
        // The missing-row message is kept when set; otherwise the dataset's last error is used.
        if (hata.isEmpty()) hata = m_kayitlar.LastError();
    } catch (const EdbError &e) {
        hata = e.Message;
        sonuc = TEdbDataset::Result::Error;
    }
    // Nothing was stored: the rows the layer holds must be those stored
    // again, and after a conflict the window shows what the other one left.
    m_kayitlar.Cancel();
    try {
        // A conflict reloads the snapshot with Oku so the window can show the other user's values;
        // other failures only refresh the dataset.
        if (sonuc == TEdbDataset::Result::Conflict)
            Oku();
        else
            m_kayitlar.Refresh();
    } catch (const EdbError &) {
        // The message of the failure stands; the next save reads again.
    }
    return sonuc;
}

// ------------------------------------------------------------ fields

namespace BankaAlan {
// Left-pads with zeros to n; a longer text keeps its first n characters. ZeroPad("42", 5) gives
// "00042" and ZeroPad("123456", 4) gives "1234".
QString ZeroPad(const QString &text, int n) {
    if (text.size() > n) return text.left(n);
    return QString(n - text.size(), u'0') + text;
}

// The same cut as ZeroPad, but blanks go on the right: BlankPad("AB", 4) gives "AB  ".
QString BlankPad(const QString &text, int n) {
    if (text.size() > n) return text.left(n);
    return text + QString(n - text.size(), u' ');
}

QString Cut(const QString &text, int n) { return text.left(n); }

namespace {
// The amount with 2 decimals and a point, zero-filled to `genislik`.
QString Noktali(double v, int genislik) { return ZeroPad(TutarMetni(v, 2, u'.'), genislik); }
}  // namespace

// The integer Kurus returns, zero-padded to 15, with no decimal point.
QString D15(double v) { return ZeroPad(QString::number(Kurus(v)), 15); }
QString P18(double v) { return Noktali(v, 18); }
// Through Noktali the point and two decimals take three characters of the width, leaving 12 digits
// for the whole part in P15 and 15 in P18.
QString P15(double v) { return Noktali(v, 15); }
QString W11(double v) { return ZeroPad(TutarMetni(v, 0, u','), 11); }
}  // namespace BankaAlan

// These numbers must match the switches in Satirlar_Metin and KitabiDoldur. A number under neither
// is Yok, and Yaz then writes nothing.
TDuzenTuru DuzenTuru(int bankaNo) {
    switch (bankaNo) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 51:
    case 58: return TDuzenTuru::Metin;
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
    case 59: return TDuzenTuru::Kitap;
    default: return TDuzenTuru::Yok;
    }
}

QString TSatirSorunu::Metin() const {
    // KayitNo 0 marks a problem of the whole file or of the institution's fields, which has no
    // person to name.
    if (KayitNo == 0) return Neden;
    // One line per person even when the name holds a line break.
    return QStringLiteral("S.No %1, %2: %3").arg(KayitNo).arg(AdSoyad.simplified(), Neden);
}

// ------------------------------------------------------------ the file

namespace {
QString Yymmdd(const QDate &d) { return d.toString(QStringLiteral("yyMMdd")); }
QString Yyyymmdd(const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); }
QString Iki(int v) { return LibDovrik::SayiDoldur(v, 2, u'0'); }
QString Dort(int v) { return LibDovrik::SayiDoldur(v, 4, u'0'); }
QString Bosluk(int n) { return QString(n, u' '); }
// Blanks appended up to n; a longer text stays whole.
QString Doldur(const QString &text, int n) { return text.size() >= n ? text : text + Bosluk(n - text.size()); }
// A text cell; an empty text leaves the cell empty, as a spreadsheet
// program does when it is given "".
QVariant M(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// The amount form of a text layout and its widest value.
struct TTutarBicimi {
    QString Ad;
    double Sinir;  // amounts must stay below it
    bool Tamsayi;
};
// The amount field of each text layout: its name for messages, the bound amounts must stay under,
// and whether it has no decimals. Layout 58 shares P15 with layout 5. Other numbers get a bound of
// 0, which Sigar never passes, but Sorunlar calls it only for text layouts, and all of those have
// a case.
TTutarBicimi BicimOf(int bankaNo) {
    switch (bankaNo) {
    case 1:
    case 51: return {QStringLiteral("D15"), 1e13, false};
    case 2: return {QStringLiteral("P18"), 1e15, false};
    case 5:
    case 58: return {QStringLiteral("P15"), 1e12, false};
    case 6: return {QStringLiteral("W11"), 1e11, true};
    default: return {QString(), 0, false};
    }
}
// For two-decimal forms the bound is scaled by 100 to meet the value OndalikBirim gives at 2
// decimals. For D15, 1e13 becomes 1e15, the first value that needs 16 digits in the 15-digit
// field.
bool Sigar(const TTutarBicimi &b, double v) {
    return double(OndalikBirim(v, b.Tamsayi ? 0 : 2)) < (b.Tamsayi ? b.Sinir : b.Sinir * 100);
}
}  // namespace

// Rows marked Haric are left out here, and totals, counts and every builder go through this list,
// so an excluded row is in none of them. The pointers point into Satirlar and are valid only while
// it is unchanged.
QList<const TOdemeSatiri *> TBankaDosyasi::Yazilacak() const {
    QList<const TOdemeSatiri *> l;
    for (const TOdemeSatiri &r : Satirlar)
        if (!r.Haric) l << &r;
    return l;
}

double TBankaDosyasi::Toplam() const {
    double t = 0;
    for (const TOdemeSatiri *r : Yazilacak()) t += r->NetOdenen;
    return t;
}

int TBankaDosyasi::Sayi() const { return int(Yazilacak().size()); }

// The institution's fields and a person's account, zero-padded to the definition's widths. Longer
// values lose their ends, which Sorunlar checks before any file is written.
QString TBankaDosyasi::F() const { return ZeroPad(Bilgi.FirmaKodu, Banka.FirmaKoduLen); }
QString TBankaDosyasi::S() const { return ZeroPad(Bilgi.SubeKodu, Banka.SubeKoduLen); }
QString TBankaDosyasi::H() const { return ZeroPad(Bilgi.FirmaHesNo, Banka.HesapNoLen); }
QString TBankaDosyasi::B(const TOdemeSatiri &r) const { return ZeroPad(r.BankHesNo, Banka.HesapNoLen); }

QList<TSatirSorunu> TBankaDosyasi::Sorunlar() const {
    QList<TSatirSorunu> l;
    const int no = Banka.BankaNo;
    const bool metin = DuzenTuru(no) == TDuzenTuru::Metin;
    // A field of the institution is never cut to the layout's width: the
    // bank would credit another branch or firm.
    const auto alan = [&](const QString &etiket, const QString &yedek, const QString &deger, int genislik) {
        // The definition's label names the field when it has one; otherwise the fallback text
        // does.
        if (deger.size() > genislik)
            l << TSatirSorunu{0, QString(),
                              QStringLiteral("%1 (%2) %3 karakterden uzun; bu bankanın alanına sığmıyor.")
                                  .arg(etiket.isEmpty() ? yedek : etiket, deger)
                                  .arg(genislik)};
    };
    // Layout 2 writes no firm code, and layouts 1 and 2 write no branch code, so those fields are
    // not checked for them.
    if (no != 2) alan(Banka.LabelFirmaKodu, QStringLiteral("Firma kodu"), Bilgi.FirmaKodu, Banka.FirmaKoduLen);
    if (no != 1 && no != 2) alan(Banka.LabelSubeKodu, QStringLiteral("Şube kodu"), Bilgi.SubeKodu, Banka.SubeKoduLen);
    // Layouts that pad the institution's account to the account width.
    const bool kurumHesabi = no == 1 || no == 51 || no == 6 || no == 3;
    if (kurumHesabi && Bilgi.FirmaHesNo.size() > Banka.HesapNoLen)
        l << TSatirSorunu{0, QString(),
                          QStringLiteral("Kurumun hesap numarası (%1) %2 karakterden uzun; dosyada kesilirdi.")
                              .arg(Bilgi.FirmaHesNo)
                              .arg(Banka.HesapNoLen)};
    // Layout 5 writes the institution's account through Doldur, which pads to 25 but never cuts,
    // so a longer value would shift every later field of the line.
    if (no == 5) alan(Banka.LabelFirmaHesNo, QStringLiteral("Kurumun hesap numarası"), Bilgi.FirmaHesNo, 25);
    const TTutarBicimi bicim = BicimOf(no);
    for (const TOdemeSatiri *r : Yazilacak()) {
        const auto sorun = [&](const QString &neden) { l << TSatirSorunu{r->KayitNo, r->AdSoyad(), neden}; };
        // Checked in every layout: the bank matches the number against the account holder.
        if (const QString h = KimlikNoHatasi(r->KimlikNo); !h.isEmpty()) sorun(h);
        for (const QString &h :
             {AdHatasi(QStringLiteral("Adı"), r->PerAdi), AdHatasi(QStringLiteral("Soyadı"), r->Soyadi)})
            if (!h.isEmpty()) sorun(h);
        // Emptiness is judged after trimming, but the width check below measures the untrimmed
        // text, as B() pads it.
        const QString hesap = r->BankHesNo.trimmed();
        if (hesap.isEmpty()) {
            sorun(QStringLiteral("hesap numarası boş."));
        } else {
            const QString iban = IbanHatasi(hesap);
            if (!iban.isEmpty()) sorun(iban);
            // Only text layouts cut the account through B(); workbooks get the whole number.
            if (metin && r->BankHesNo.size() > Banka.HesapNoLen)
                sorun(QStringLiteral("hesap numarası %1 karakter; bu bankanın alanı %2 karakter, kesilirdi.")
                          .arg(r->BankHesNo.size())
                          .arg(Banka.HesapNoLen));
        }
        // Written as a negated test so that a NaN amount is reported too. The field check runs
        // only for positive amounts.
        if (!(r->NetOdenen > 0))
            sorun(QStringLiteral("ödenecek tutar sıfır ya da eksi (%1).").arg(TutarMetni(r->NetOdenen, 2, u',', u'.')));
        else if (metin && !Sigar(bicim, r->NetOdenen))
            sorun(QStringLiteral("tutar %1 bu bankanın tutar alanına (%2) sığmıyor.")
                      .arg(TutarMetni(r->NetOdenen, 2, u',', u'.'), bicim.Ad));
    }
    // These file-level checks run only when no earlier problem was found. Layouts 1, 5 and 51
    // write the total in the amount form, and 1 and 51 write the count in 5 digits, so 100000 rows
    // would not fit.
    if (metin && l.isEmpty()) {
        if ((no == 1 || no == 5 || no == 51) && !Sigar(bicim, Toplam()))
            l << TSatirSorunu{0, QString(), QStringLiteral("Toplam tutar %1 alanına sığmıyor.").arg(bicim.Ad)};
        if ((no == 1 || no == 51) && Sayi() > 99999)
            l << TSatirSorunu{0, QString(), QStringLiteral("Satır sayısı 5 haneye sığmıyor.")};
    }
    return l;
}

QStringList TBankaDosyasi::BuildAkBank() const {
    // The first line is a fixed header. The second carries record type 0, the payment date as
    // yyMMdd, the sending month and year, the total and the count. Each payment follows as record
    // type 1 with the account, identity number, amount and a 20-character name.
    const double T = Toplam();
    const QString od = Yymmdd(Bilgi.OdeTarihi);
    QStringList l;
    l << QStringLiteral("X;") + BlankPad(QStringLiteral("E-MACRO-MAAS"), 15) + u';' +
             BlankPad(QStringLiteral("7.0.0"), 10) + u';' + BlankPad(QStringLiteral("STANDART"), 20) + u';' +
             Bosluk(20);
    l << F() + u'0' + od + QStringLiteral("00000000") + H() + QStringLiteral("00") + Iki(Bilgi.GonTarihi.month()) +
             Dort(Bilgi.GonTarihi.year()) + Bosluk(11) + D15(T) + LibDovrik::SayiDoldur(Sayi(), 5, u'0') + Bosluk(42) +
             Bosluk(20);
    for (const TOdemeSatiri *r : Yazilacak())
        l << F() + u'1' + od + QStringLiteral("00000000") + B(*r) + Bosluk(8) + BlankPad(r->KimlikNo, 11) +
                 D15(r->NetOdenen) + QStringLiteral("00000") + Bosluk(42) + BlankPad(r->AdSoyad(), 20);
    return l;
}

QStringList TBankaDosyasi::BuildAkBank2() const {
    const QString od = Yymmdd(Bilgi.OdeTarihi);
    const QString gon = Yymmdd(Bilgi.GonTarihi);
    QStringList l;
    // Uses the same record types as layout 1, here with the branch and the sending date as yyMMdd,
    // and without the fixed first line.
    l << F() + u'0' + od + S() + H() + QStringLiteral("00") + gon + D15(Toplam()) +
             LibDovrik::SayiDoldur(Sayi(), 5, u'0');
    for (const TOdemeSatiri *r : Yazilacak())
        l << F() + u'1' + od + S() + B(*r) + QStringLiteral("00") + gon + D15(r->NetOdenen) + QStringLiteral("00000");
    return l;
}

QStringList TBankaDosyasi::BuildFinansBank() const {
    QStringList l;
    // One line per payment: the padded account and the amount in P18, with no header or total.
    for (const TOdemeSatiri *r : Yazilacak()) l << B(*r) + P18(r->NetOdenen);
    return l;
}

QStringList TBankaDosyasi::BuildIsBank() const {
    QStringList l;
    // A header, one line per payment, and a closing line with the count in 18 digits and the total
    // in P15. The name is cut to 25 and then padded, so it always takes 25 characters; the
    // description is padded to 70 but never cut.
    l << QStringLiteral("106") + S() + F() + Doldur(Bilgi.FirmaHesNo, 25) + QStringLiteral("TRYF");
    for (const TOdemeSatiri *r : Yazilacak())
        l << QStringLiteral("2H") + S() + B(*r) + u' ' + P15(r->NetOdenen) + Doldur(Cut(r->AdSoyad(), 25), 25) +
                 Doldur(Bilgi.Aciklama, 70);
    l << u'3' + LibDovrik::SayiDoldur(Sayi(), 18, u'0') + P15(Toplam());
    return l;
}

QStringList TBankaDosyasi::BuildPamukBank() const {
    QStringList l;
    const QString od = Yyyymmdd(Bilgi.OdeTarihi);
    // There is no header: each line repeats the payment date as yyyyMMdd and the institution's
    // fields, with the branch written twice. Names are cut to 25 before DosTurkce.
    for (const TOdemeSatiri *r : Yazilacak())
        l << od + F() + S() + H() + S() + B(*r) + W11(r->NetOdenen) +
                 Doldur(LibDovrik::DosTurkce(Cut(r->AdSoyad(), 25)), 25) + Doldur(Bilgi.Aciklama, 25);
    return l;
}

QStringList TBankaDosyasi::BuildYapiKrediBank2() const {
    QStringList l;
    // This layout dates its header from IslemTarihi, not from the payment or sending dates in
    // Bilgi.
    const QDate &d = IslemTarihi;
    l << F() + Iki(d.month()) + Dort(d.year()) + Iki(d.day()) + Iki(d.month()) + Dort(d.year()) +
             QStringLiteral("MTRL");
    // Names are cut to 12 and 13 characters before DosTurkce and padded back to those widths.
    for (const TOdemeSatiri *r : Yazilacak())
        l << S() + B(*r) + Doldur(LibDovrik::DosTurkce(Cut(r->PerAdi, 12)), 12) +
                 Doldur(LibDovrik::DosTurkce(Cut(r->Soyadi, 13)), 13) + QStringLiteral("000000000") + P15(r->NetOdenen);
    return l;
}

void TBankaDosyasi::BuildGarantiBank(TCalismaKitabi &k) const {
    // Workbook layouts write into fixed cells as (row, column). Here the header cells are in
    // column 2 and payments start at row 13.
    k.HucreYaz(1, 2, F());
    k.HucreYaz(2, 2, S());
    k.HucreYaz(3, 2, H());
    k.HucreYaz(7, 2, Bilgi.OdeTarihi.toString(QStringLiteral("ddMMyyyy")));
    k.HucreYaz(8, 2, QStringLiteral("M"));
    k.HucreYaz(9, 2, M(Bilgi.Aciklama));
    int s = 13;
    for (const TOdemeSatiri *r : Yazilacak()) {
        k.HucreYaz(s, 1, M(r->AdSoyad()));
        k.HucreYaz(s, 2, M(r->KimlikNo));
        k.HucreYaz(s, 3, 62);
        k.HucreYaz(s, 4, S());
        k.HucreYaz(s, 5, M(r->BankHesNo));
        k.HucreYaz(s, 7, r->NetOdenen);
        ++s;
    }
}

void TBankaDosyasi::BuildIngBank(TCalismaKitabi &k) const {
    // Payments start at row 2 and no header cells are written.
    int s = 2;
    for (const TOdemeSatiri *r : Yazilacak()) {
        k.HucreYaz(s, 1, S());
        k.HucreYaz(s, 2, F());
        k.HucreYaz(s, 3, QStringLiteral("MT"));
        k.HucreYaz(s, 4, 1);
        k.HucreYaz(s, 5, M(r->PerAdi));
        k.HucreYaz(s, 6, M(r->Soyadi));
        k.HucreYaz(s, 7, r->NetOdenen);
        k.HucreYaz(s, 8, M(r->BankHesNo));
        // Characters 11 to 18 of the account (zero-based 10, length 8). A shorter number gives a
        // shorter or empty text, and M leaves the cell empty for the latter.
        k.HucreYaz(s, 9, M(r->BankHesNo.mid(10, 8)));
        ++s;
    }
}

void TBankaDosyasi::BuildVakifBank(TCalismaKitabi &k) const {
    // The payment date goes in as a QDate value, unlike the ddMMyyyy text that layout 3 writes.
    k.HucreYaz(4, 3, Bilgi.OdeTarihi);
    k.HucreYaz(5, 3, S());
    k.HucreYaz(6, 3, F());
    k.HucreYaz(7, 3, Iki(Bilgi.OdeTarihi.month()));
    k.HucreYaz(8, 3, QStringLiteral("M"));
    int s = 11;
    for (const TOdemeSatiri *r : Yazilacak()) {
        k.HucreYaz(s, 1, M(r->AdSoyad()));
        // The last 17 characters of the account go in column 2 and the whole account in column 5.
        k.HucreYaz(s, 2, M(r->BankHesNo.right(17)));
        k.HucreYaz(s, 3, M(r->KimlikNo));
        k.HucreYaz(s, 4, r->NetOdenen);
        k.HucreYaz(s, 5, M(r->BankHesNo));
        ++s;
    }
}

void TBankaDosyasi::BuildYapiKrediBank(TCalismaKitabi &k) const {
    int s = 2;
    for (const TOdemeSatiri *r : Yazilacak()) {
        k.HucreYaz(s, 1, M(r->BankHesNo));
        k.HucreYaz(s, 2, M(r->KimlikNo));
        k.HucreYaz(s, 3, M(r->PerAdi));
        k.HucreYaz(s, 4, M(r->Soyadi));
        k.HucreYaz(s, 5, r->NetOdenen);
        k.HucreYaz(s, 6, M(Bilgi.Aciklama));
        ++s;
    }
}

// Splits an account as branch-number-suffix. A first dash counts as the branch separator only
// within SubeKoduLen + 1 characters: with SubeKoduLen 4, "1234-567890-5" gives branch "1234",
// number "567890" and suffix "5". Without such a dash, the institution's padded branch is used and
// the whole text is split at its first dash.
void TBankaDosyasi::HesapParcala(const QString &hesap, QString &sube, QString &no, QString &ek) const {
    const qsizetype p = hesap.indexOf(u'-') + 1;  // 1-based, 0 when none
    QString kalan;
    if (p >= 1 && p <= Banka.SubeKoduLen + 1) {
        sube = hesap.left(p - 1);
        kalan = hesap.mid(p);
    } else {
        sube = S();
        kalan = hesap;
    }
    const qsizetype q = kalan.indexOf(u'-');
    if (q >= 0) {
        no = kalan.left(q);
        ek = kalan.mid(q + 1);
    } else {
        no = kalan;
        ek.clear();
    }
}

void TBankaDosyasi::BuildZiraatBank(TCalismaKitabi &k) const {
    k.HucreYaz(5, 4, M(Bilgi.FirmaHesNo));
    k.HucreYaz(6, 4, F());
    k.HucreYaz(9, 4, Bilgi.OdeTarihi);
    k.HucreYaz(10, 4, M(Bilgi.Aciklama));
    k.HucreYaz(11, 4, S());
    int s = 18;
    for (const TOdemeSatiri *r : Yazilacak()) {
        QString sube, no, ek;
        // Only the number part is written; this layout drops the branch and the suffix.
        HesapParcala(r->BankHesNo, sube, no, ek);
        k.HucreYaz(s, 3, M(no));
        k.HucreYaz(s, 4, r->NetOdenen);
        k.HucreYaz(s, 5, M(r->PerAdi));
        k.HucreYaz(s, 6, M(r->Soyadi));
        k.HucreYaz(s, 7, M(Bilgi.Aciklama));
        ++s;
    }
}

void TBankaDosyasi::BuildZiraatBank2(TCalismaKitabi &k) const {
    k.HucreYaz(2, 5, F());
    k.HucreYaz(3, 5, M(Bilgi.FirmaHesNo));
    k.HucreYaz(4, 5, Bilgi.OdeTarihi);
    k.HucreYaz(5, 5, M(Bilgi.Aciklama));
    int s = 14;
    for (const TOdemeSatiri *r : Yazilacak()) {
        QString sube, no, ek;
        HesapParcala(r->BankHesNo, sube, no, ek);
        // This layout writes all three parts of the split account, in columns 2 to 4.
        k.HucreYaz(s, 2, M(sube));
        k.HucreYaz(s, 3, M(no));
        k.HucreYaz(s, 4, M(ek));
        k.HucreYaz(s, 5, r->NetOdenen);
        k.HucreYaz(s, 6, M(r->PerAdi));
        k.HucreYaz(s, 7, M(r->Soyadi));
        k.HucreYaz(s, 8, M(Bilgi.Aciklama));
        ++s;
    }
}

// These numbers must match the Metin entries of DuzenTuru; any other number gives no lines.
QStringList TBankaDosyasi::Satirlar_Metin() const {
    switch (Banka.BankaNo) {
    case 1: return BuildAkBank();
    case 2: return BuildFinansBank();
    case 5: return BuildIsBank();
    case 6: return BuildPamukBank();
    case 51: return BuildAkBank2();
    case 58: return BuildYapiKrediBank2();
    default: return {};
    }
}

QByteArray TBankaDosyasi::MetinBaytlari() const {
    QByteArray b;
    // Each line is converted with AnsiBaytlar and ended with CR LF, the last line included.
    for (const QString &s : Satirlar_Metin()) b += LibDovrik::AnsiBaytlar(s) + "\r\n";
    return b;
}

void TBankaDosyasi::KitabiDoldur(TCalismaKitabi &k) const {
    switch (Banka.BankaNo) {
    case 3: BuildGarantiBank(k); break;
    case 4: BuildIngBank(k); break;
    case 7: BuildVakifBank(k); break;
    case 8: BuildYapiKrediBank(k); break;
    case 9: BuildZiraatBank(k); break;
    case 59: BuildZiraatBank2(k); break;
    default: break;
    }
}

// Text layouts keep the defined name. For workbook layouts the defined file is used when it exists
// in prgDataDir, which is joined without a separator and so must end with one. Otherwise the
// extension becomes .xlsx: "Maas.xls" gives "Maas.xlsx" and "a.b.xls" gives "a.b.xlsx".
QString TBankaDosyasi::OnerilenAd(const QString &prgDataDir) const {
    QString ad = Banka.DosyaAdi.isEmpty() ? QStringLiteral("Banka.Txt") : Banka.DosyaAdi;
    if (DuzenTuru(Banka.BankaNo) != TDuzenTuru::Kitap) return ad;
    if (QFileInfo::exists(prgDataDir + ad)) return ad;
    const QFileInfo fi(ad);
    return fi.completeBaseName() + QStringLiteral(".xlsx");
}

bool TBankaDosyasi::Yaz(const QString &yol, const QString &prgDataDir, QString &hata, QList<TSatirSorunu> *sorunlar,
                        bool *yazildi) const {
    if (yazildi) *yazildi = false;
    const TDuzenTuru tur = DuzenTuru(Banka.BankaNo);
    // A layout without a file form, or a zero total, returns true with yazildi still false, so
    // callers can tell a file with nothing to write from a written one. An empty row list has a
    // total of 0 and ends here too.
    if (tur == TDuzenTuru::Yok || Toplam() == 0) return true;
    const QList<TSatirSorunu> s = Sorunlar();
    // Any problem blocks the whole file. The problems go to the caller in sorunlar and, one per
    // line, in hata.
    if (!s.isEmpty()) {
        if (sorunlar) *sorunlar = s;
        hata = QStringLiteral("Dosya yazılmadı; şu satırlar düzeltilmeli ya da dosya dışında bırakılmalı:");
        for (const TSatirSorunu &x : s) hata += u'\n' + x.Metin();
        return false;
    }
    if (tur == TDuzenTuru::Metin) {
        OzelDosya f(yol);
        // Open, write and commit must all succeed; the error text is then read from f.
        if (!f.open(QIODevice::WriteOnly) || f.write(MetinBaytlari()) < 0 || !f.commit()) {
            hata = QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(yol, f.errorString());
            return false;
        }
    } else {
        TCalismaKitabi k;
        const QString sablon = prgDataDir + OnerilenAd(prgDataDir);
        QString sablonHatasi;
        // A template that cannot be read gives an empty workbook.
        if (!QFileInfo::exists(sablon) || !k.SablonAc(sablon, sablonHatasi)) k.YeniKitap();
        KitabiDoldur(k);
        // Kaydet sets hata itself when it fails.
        if (!k.Kaydet(yol, hata)) return false;
    }
    if (yazildi) *yazildi = true;
    return true;
}
