/*
 * Keeps the seventeen name=value lists of a parameter set in memory and turns them into the
 * calculation settings. A load from text or a file runs DataFileAfterLoad, which upgrades older
 * layouts in AlterDataRecords, copies each section present into the lists, then runs UpdateValues;
 * UpdateValues reads the cells by row position and ends with a check of every cell. Saving runs
 * DataFileBeforeSave, which writes the lists back into sections. The SGK page methods recalculate
 * the ceiling and the exemption amounts while cells are edited, remembering earlier values so that
 * only changed cells are rewritten.
 */
#include "params/ParamSet.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "components/Globals.h"
#include "params/HesapAyarlari.h"
#include "params/ParamHucre.h"
#include "params/SayiBicimi.h"
#include "storage/EdbTables.h"

using namespace ParamHucre;

TParamSet *ParamSet = nullptr;

namespace {
// Section and key that hold the layout version read by DataFileAfterLoad and written by each
// upgrade step.
const QString DataRecords = QStringLiteral("DataRecords");
const QString VersionNo = QStringLiteral("VersionNo");

// Section names of the lists; the stored text uses them as they stand, while lookups elsewhere
// compare them without regard to case.
const QString Katsayilar = QStringLiteral("KatsayilarSec");
const QString VergiOranlari = QStringLiteral("VergiOranlariSec");
const QString SgkOranlari = QStringLiteral("SgkOranlariSec");
const QString SgkMuafiyet = QStringLiteral("SgkMuafiyetSec");
const QString IadeOranlari = QStringLiteral("IadeOranlariSec");
const QString OzelPuanlar = QStringLiteral("OzelPuanlarSec");
const QString UcrGosTipi = QStringLiteral("UcrGosTipiSec");
const QString UcrFarkTipi = QStringLiteral("UcrFarkTipiSec");
const QString EkTazTipi = QStringLiteral("EkTazTipiSec");
const QString EkFarkTipi = QStringLiteral("EkFarkTipiSec");
const QString YabDilTipi = QStringLiteral("YabDilTipiSec");
const QString GunlukSaatL = QStringLiteral("GunlukSaatSec");
const QString UcretTurleri = QStringLiteral("UcretTurleriSec");
const QString Eklenecek = QStringLiteral("EklenecekSec");
const QString OzelKes = QStringLiteral("OzelKesSec");
const QString Isimler = QStringLiteral("IsimlerSec");

// A row count that TValueFiles reports for a section.
int satirSayisi(TValueFiles &f, const QString &bolum) { return static_cast<int>(f.SectionLines(bolum).size()); }

// Keeps only the name of each line, so a default file carries an institution's row names without
// their values.
QStringList adlarYalniz(const QStringList &satirlar) {
    QStringList out;
    for (const QString &s : satirlar) out << TValueFiles::KeyName(s);
    return out;
}

// A stored line that began with "[" or ";" would come back as a section
// header or a remark; a leading blank keeps it a line (names are trimmed).
QStringList saklanacak(const QStringList &satirlar) {
    QStringList out = satirlar;
    for (QString &s : out)
        if (s.startsWith(QLatin1Char('[')) || s.startsWith(QLatin1Char(';'))) s.prepend(QLatin1Char(' '));
    return out;
}

// Reads an integer cell and clamps it into the 32-bit range, so 5000000000 becomes 2147483647
// rather than wrapping.
qint32 tamsayi32(const QStringList &l, int satir, qint64 varsayilan = 0) {
    const qint64 v = Tamsayi(l, satir, varsayilan);
    return static_cast<qint32>(std::clamp<qint64>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

const QString TParamSet::MemoUnvanlar = QStringLiteral("MemoUnvanlar");

// Built once on first call; this order is the one DataFileBeforeSave writes in.
const QStringList &TParamSet::ListeAdlari() {
    static const QStringList l = {Katsayilar,   VergiOranlari, SgkOranlari, SgkMuafiyet, IadeOranlari, OzelPuanlar,
                                  UcrGosTipi,   UcrFarkTipi,   EkTazTipi,   EkFarkTipi,  YabDilTipi,   GunlukSaatL,
                                  UcretTurleri, Eklenecek,     OzelKes,     Isimler,     MemoUnvanlar};
    return l;
}

QStringList TParamSet::VarsayilanSgkOranlari() {
    return {QStringLiteral("Sig.Alt Sınır Matrahı=2558,40"),      QStringLiteral("Sig.Üst Sınır Matrahı=19188,00"),
            QStringLiteral("İşsizlik Sig.Kes.Oranı (Kişi)=%1"),   QStringLiteral("İşsizlik Sig.Kes.Oranı (İşv.)=%2"),
            QStringLiteral("Sağlık Sig.Kes.Oranı (Kişi)=%5"),     QStringLiteral("Sağlık Sig.Kes.Oranı (İşv.)=%7,5"),
            QStringLiteral("Emeklilik Sig.Kes.Oranı (Kişi)=%9"),  QStringLiteral("Emeklilik Sig.Kes.Oranı (İşv.)=%11"),
            QStringLiteral("Destekleme Primi Oranı (Kişi)=%7,5"), QStringLiteral("Destekleme Primi Oranı (İşv.)=%22,5"),
            QStringLiteral("Kısa Vadeli Sig.Primi Oranı=%2")};
}

QStringList TParamSet::VarsayilanUcretTurleri() {
    return {QStringLiteral("Gündüz Ücr.Adı=Gündüz Ekders"), QStringLiteral("Gündüz Ücr.Kodu=101"),
            QStringLiteral("Gece Ücr.Adı=Gece Ekders"),     QStringLiteral("Gece Ücr.Kodu=102"),
            QStringLiteral("Nöbet Ücr.Adı=Nöbet Ücreti"),   QStringLiteral("Nöbet Ücr.Kodu=119")};
}

// The file object's hooks route every load and save of DataFile through this set; inserting all
// seventeen names up front means later lookups by exact name always find a list.
TParamSet::TParamSet() {
    DataFile.Name = QStringLiteral("DataFile");
    DataFile.SetFileName(QStringLiteral("Values.ini"));
    DataFile.AfterLoad = [this](TValueFiles &f) { DataFileAfterLoad(f); };
    DataFile.BeforeSave = [this](TValueFiles &f) { DataFileBeforeSave(f); };
    for (const QString &ad : ListeAdlari()) m_listeler.insert(ad, {});
}

TParamSet::~TParamSet() {
    // Clears the program-wide pointer only when it points here, so destroying a different set
    // leaves it alone.
    if (ParamSet == this) ParamSet = nullptr;
}

// Tries the exact name first, then a case-insensitive scan; an unknown name returns a shared empty
// list that lives for the whole program.
const QStringList &TParamSet::Liste(const QString &ad) const {
    static const QStringList bos;
    auto it = m_listeler.constFind(ad);
    if (it != m_listeler.constEnd()) return it.value();
    for (auto i = m_listeler.constBegin(); i != m_listeler.constEnd(); ++i)
        if (TValueFiles::SameText(i.key(), ad)) return i.value();
    return bos;
}

// Stores under the canonical spelling from ListeAdlari, so "katsayilarsec" replaces
// "KatsayilarSec"; a name that is not one of the seventeen is ignored.
void TParamSet::SetListe(const QString &ad, const QStringList &satirlar) {
    for (const QString &k : ListeAdlari())
        if (TValueFiles::SameText(k, ad)) {
            m_listeler[k] = satirlar;
            // The calculation reads the grade tables as they are edited.
            dereceleriAl();
            return;
        }
}

// Copies the five grade lists into the settings array, indexed by the enum's numeric value.
void TParamSet::dereceleriAl() {
    for (TDereceListesi l : {TDereceListesi::UcrGosTipi, TDereceListesi::UcrFarkTipi, TDereceListesi::EkTazTipi,
                             TDereceListesi::EkFarkTipi, TDereceListesi::YabDilTipi})
        m_ayar.Dereceler[static_cast<int>(l)] = m_listeler.value(DereceListesiAdi(l));
}

void TParamSet::degisti(const QString &ad) {
    if (OnListeDegisti) OnListeDegisti(ad);
}

// A row outside 1..size, or a cell whose text already equals the new value, is left alone and
// raises no notification; this stops a reload from reporting a change when the write-back text is
// already in place.
void TParamSet::listeYaz(const QString &ad, int satir, const QString &deger) {
    QStringList &l = m_listeler[ad];
    if (satir < 1 || satir > l.size() || Metin(l, satir) == deger) return;
    DegerYaz(l, satir, deger);
    degisti(ad);
}

// ---------------------------------------------------------------- text and files

void TParamSet::LoadFromText(const QString &text) {
    // Where each row stands in the text, so that the check of the load can
    // name the line; an edit later has no text lines to name.
    m_metinSatirlari.clear();
    // Section names and row names are stored lowercased and joined by a line feed, matching the
    // key that yer builds.
    QString bolum;
    const QStringList satirlar = TValueFiles::SplitLines(text);
    for (int i = 0; i < satirlar.size(); ++i) {
        const QString &s = satirlar.at(i);
        // For "[KatsayilarSec]" the closing bracket sits at index 14, so mid(1, 13) yields the
        // bare name; a header with no "]" takes the rest of the line.
        if (s.startsWith(QLatin1Char('['))) {
            const int kapa = s.indexOf(QLatin1Char(']'));
            bolum = (kapa < 0 ? s.mid(1) : s.mid(1, kapa - 1)).toLower();
        } else if (!s.isEmpty() && s.at(0) != DataFile.RemChar) {
            const QString anahtar = bolum + QLatin1Char('\n') + TValueFiles::KeyName(s).toLower();
            // Only the first occurrence of a name inside a section is kept; the stored number is
            // 1-based.
            if (!m_metinSatirlari.contains(anahtar)) m_metinSatirlari.insert(anahtar, i + 1);
        }
    }
    // The check inside UpdateValues runs during this call, while the line map is filled; the map
    // is cleared afterwards so that checks after later edits cite no file line.
    DataFile.LoadFromText(text);
    m_metinSatirlari.clear();
}

QString TParamSet::SaveToText() { return DataFile.SaveToText(); }

QString TParamSet::DosyaYolu(TDosyaTuru tur) {
    if (tur == TDosyaTuru::Varsayilan) return Globals::PrgDataDir + QStringLiteral("Mendara.val");
    // The month is not zero-padded, so the third month gives "s<year>-3.val".
    return Globals::PrgDataDir + QStringLiteral("s%1-%2.val").arg(Globals::IslemYili).arg(Globals::IslemAyi);
}

// A periodic copy holds only the first five lists; the default copy adds the rest, with special
// deductions and names reduced to their row names.
QString TParamSet::DosyaOlarakKaydet(TDosyaTuru tur) {
    TValueFiles x;
    x.WriteInteger(DataRecords, VersionNo, DataVersionNo);
    for (const QString &ad : {Katsayilar, VergiOranlari, SgkOranlari, SgkMuafiyet, IadeOranlari})
        x.WriteSection(ad, saklanacak(Liste(ad)));
    if (tur == TDosyaTuru::Varsayilan) {
        for (const QString &ad : {OzelPuanlar, UcrGosTipi, UcrFarkTipi, EkTazTipi, EkFarkTipi, YabDilTipi, GunlukSaatL,
                                  UcretTurleri, Eklenecek})
            x.WriteSection(ad, saklanacak(Liste(ad)));
        // Names and accounts of one institution do not belong in the default.
        x.WriteSection(OzelKes, saklanacak(adlarYalniz(Liste(OzelKes))));
        x.WriteSection(Isimler, saklanacak(adlarYalniz(Liste(Isimler))));
        x.WriteSection(MemoUnvanlar, saklanacak(Liste(MemoUnvanlar)));
    }
    const QString yol = DosyaYolu(tur);
    x.SaveToFile(yol);
    return yol;
}

QString TParamSet::DonemselDosyaBul() {
    // Walks back from the processing month to month 1 and returns the first file that exists; with
    // the month at 3 it tries -3, -2, then -1, and only then the yearly "s<year>.val".
    for (int m = Globals::IslemAyi; m >= 1; --m) {
        const QString yol = Globals::PrgDataDir + QStringLiteral("s%1-%2.val").arg(Globals::IslemYili).arg(m);
        if (QFile::exists(yol)) return yol;
    }
    const QString yil = Globals::PrgDataDir + QStringLiteral("s%1.val").arg(Globals::IslemYili);
    return QFile::exists(yil) ? yil : QString();
}

bool TParamSet::DonemselGuncelle() {
    const QString yol = DonemselDosyaBul();
    if (yol.isEmpty()) return false;
    // A separate file object, so AlterDataRecords sees a file other than DataFile and writes no
    // default sections; upgrades change only this object, which is not saved here.
    TValueFiles y;
    y.AfterLoad = [this](TValueFiles &f) { DataFileAfterLoad(f); };
    y.LoadFromFile(yol);
    return true;
}

// ---------------------------------------------------------------- load steps

void TParamSet::DataFileAfterLoad(TValueFiles &f) {
    // A text with no version section is treated as version -1, which makes AlterDataRecords run
    // every upgrade step.
    if (!f.SectionExists(DataRecords)) {
        DataVersionNo = -1;
        f.EraseSection(QStringLiteral("Data Version"));
        f.WriteSection(DataRecords, 0);
    } else {
        DataVersionNo = f.ReadInteger(DataRecords, VersionNo, 0);
    }
    AlterDataRecords(f);
    // Lists absent from the loaded text keep their current rows; this is what lets a periodic file
    // update only the lists it contains.
    static const QStringList sira = {Katsayilar,  SgkMuafiyet, SgkOranlari,  VergiOranlari, IadeOranlari, UcrGosTipi,
                                     UcrFarkTipi, EkTazTipi,   EkFarkTipi,   YabDilTipi,    GunlukSaatL,  OzelKes,
                                     Isimler,     Eklenecek,   MemoUnvanlar, OzelPuanlar,   UcretTurleri};
    for (const QString &ad : sira)
        if (f.SectionExists(ad)) m_listeler[ad] = f.SectionLines(ad);
    // Settings are refreshed before the window is told, and the empty name in the notification
    // means every list changed.
    Yuklendi = true;
    UpdateValues();
    degisti(QString());
}

void TParamSet::AlterDataRecords(TValueFiles &x) {
    // The steps run in sequence and each one raises the version, so a file below 100 passes
    // through all three blocks in one call.
    if (DataVersionNo < 100) {
        if (x.FindKey(Eklenecek, QStringLiteral("Sig.Kes.e EkTaz. ekle")) >= 0)
            x.DeleteKey(Eklenecek, QStringLiteral("Sig.Kes.e EkTaz. ekle"));

        // Pads an older special-points list one row at a time; a list of four rows gets all four
        // new rows, a list of six only rows seven and eight.
        if (x.SectionExists(OzelPuanlar)) {
            QStringList l = x.SectionLines(OzelPuanlar);
            if (l.size() == 4) l << QStringLiteral("Aile Yrd.dan Vergi Kesilsin=Hayır");
            if (l.size() == 5) l << QStringLiteral("Yarım Aylık için Gün Sayısı=0");
            if (l.size() == 6) l << QStringLiteral("Sig.Kes.e EkTaz. Eklensin=Evet");
            if (l.size() == 7) l << QStringLiteral("Özel Ödenekten Sig.Kesilsin=Hayır");
            x.WriteSection(OzelPuanlar, l);
        }

        if (x.SectionExists(Katsayilar)) {
            // The three family points are added together only when the spouse row is missing; the
            // two obsolete rows are deleted in either case.
            if (x.FindKey(Katsayilar, QStringLiteral("Eş Yardımı Puanı")) < 0) {
                x.WriteString(Katsayilar, QStringLiteral("Eş Yardımı Puanı"), QStringLiteral("1500"));
                x.WriteString(Katsayilar, QStringLiteral("Küçük Çocuk Puanı"), QStringLiteral("500"));
                x.WriteString(Katsayilar, QStringLiteral("Büyük Çocuk Puanı"), QStringLiteral("250"));
            }
            x.DeleteKey(Katsayilar, QStringLiteral("Eğt.Ödeneği Tutarı"));
            x.DeleteKey(Katsayilar, QStringLiteral("Aylık Gün Sayısı"));
        }

        // A list with fewer than six rows is replaced whole by six zero rows, one per staff type,
        // so its existing values are not kept.
        if (x.SectionExists(GunlukSaatL) && satirSayisi(x, GunlukSaatL) < 6) {
            QStringList l;
            for (int k = 0; k < 6; ++k) l << KadroTipiAdi(k) + QStringLiteral("=0");
            x.WriteSection(GunlukSaatL, l);
        }

        if (x.SectionExists(SgkMuafiyet) && x.FindKey(SgkMuafiyet, QStringLiteral("Aile Yardımı Muaf.Oranı")) < 0) {
            x.WriteString(SgkMuafiyet, QStringLiteral("Aile Yardımı Muaf.Oranı"), QStringLiteral("0,20"));
            x.WriteString(SgkMuafiyet, QStringLiteral("Çocuk Yardımı Muaf.Oranı"), QStringLiteral("0,04"));
            x.WriteString(SgkMuafiyet, QStringLiteral("Yemek Parası Muaf.Oranı"), QStringLiteral("0,06"));
        }

        if (x.SectionExists(IadeOranlari)) {
            if (x.FindKey(IadeOranlari, QStringLiteral("3.Çocuk İndirim Oranı")) < 0) {
                QStringList l = x.SectionLines(IadeOranlari);
                // The third child row goes right after the second child row, or first when the
                // second is missing, because UpdateValues reads these rows by position.
                const int i2 = AdIndeksi(l, QStringLiteral("2.Çocuk İndirim Oranı"));
                l.insert(i2 < 0 ? 0 : i2 + 1, QStringLiteral("3.Çocuk İndirim Oranı=0,10"));
                x.WriteSection(IadeOranlari, l);
            }
            if (x.FindKey(IadeOranlari, QStringLiteral("Toplam İnd.Oranı Sınırı")) < 0)
                x.WriteString(IadeOranlari, QStringLiteral("Toplam İnd.Oranı Sınırı"), QStringLiteral("0,0"));
        }

        // Default wage kinds and SGK rates are only filled into the set's own file, never into a
        // periodic file loaded over it.
        if (&x == &DataFile) {
            if (!x.SectionExists(UcretTurleri)) x.WriteSection(UcretTurleri, VarsayilanUcretTurleri());
            if (!x.SectionExists(SgkOranlari)) x.WriteSection(SgkOranlari, VarsayilanSgkOranlari());
        }

        DataVersionNo = 100;
        x.WriteInteger(DataRecords, VersionNo, 100);
    }
    if (DataVersionNo == 100) {
        if (x.SectionExists(VergiOranlari) && x.FindKey(VergiOranlari, QStringLiteral("Aylık Damga Ver.İndirimi")) < 0)
            x.WriteString(VergiOranlari, QStringLiteral("Aylık Damga Ver.İndirimi"), QStringLiteral("0"));
        DataVersionNo = 101;
        x.WriteInteger(DataRecords, VersionNo, 101);
    }
    if (DataVersionNo == 101) {
        // Sets made before the minimum-wage exemption keep calculating as before.
        if (x.SectionExists(VergiOranlari) && x.FindKey(VergiOranlari, QStringLiteral("Asgari Ücret İstisnası")) < 0)
            x.WriteString(VergiOranlari, QStringLiteral("Asgari Ücret İstisnası"), QStringLiteral("0"));
        DataVersionNo = GuncelDataVersionNo;
        x.WriteInteger(DataRecords, VersionNo, GuncelDataVersionNo);
    }
}

void TParamSet::UpdateValues() {
    // 1. names
    const QStringList &is = m_listeler[Isimler];
    m_ayar.KurumunAdi = Adla(is, QStringLiteral("Kurum Adı"));
    m_ayar.KurumunKodu = Adla(is, QStringLiteral("Kurum Kodu"));
    m_ayar.SaymanlikAdi = Adla(is, QStringLiteral("Saymanlık Adı"));
    m_ayar.SaymanlikKodu = Adla(is, QStringLiteral("Saym. Kodu"));
    m_ayar.KurumunAdiKodu = m_ayar.KurumunAdi;
    if (!m_ayar.KurumunKodu.isEmpty())
        m_ayar.KurumunAdiKodu += QStringLiteral(" (") + m_ayar.KurumunKodu + QLatin1Char(')');
    m_ayar.SaymanlikAdiKodu = m_ayar.SaymanlikAdi;
    if (!m_ayar.SaymanlikKodu.isEmpty())
        m_ayar.SaymanlikAdiKodu += QStringLiteral(" (") + m_ayar.SaymanlikKodu + QLatin1Char(')');
    Caption = QStringLiteral("Parametreler  <") + m_ayar.KurumunAdi + QLatin1Char('>');

    // 2. coefficients
    const QStringList &ka = m_listeler[Katsayilar];
    // Each value comes from a fixed row position, not from its row name, so inserting or
    // reordering rows shifts every later value.
    m_ayar.AylikKatsayi = Sayi(ka, 1);
    m_ayar.FarkKatsayi = Sayi(ka, 2);
    m_ayar.FarkGunSayisi = tamsayi32(ka, 3);
    m_ayar.FarkAySayisi = tamsayi32(ka, 4);
    m_ayar.GunduzEkDersPuani = tamsayi32(ka, 5);
    m_ayar.GeceEkDersPuani = tamsayi32(ka, 6);
    // Kept as written: a precision beyond the power table is refused by the
    // check, not clamped here.
    m_ayar.YuvarlamaHanesi = tamsayi32(ka, 7);
    m_ayar.YuvarlamaPayi = Sayi(ka, 8);
    m_ayar.YukariYuvarlamaEsigi = Sayi(ka, 9);
    // Stored as a percentage number: a cell of 150 gives 1.5, and a cell that cannot be converted
    // gives the default 200, that is 2.
    m_ayar.EkTazSiniri = Sayi(ka, 10, 200) / 100;
    m_ayar.GunduzEkDersKatsayi = Sayi(ka, 11);
    m_ayar.GeceEkDersKatsayi = Sayi(ka, 12);
    m_ayar.EsYardimiPuani = tamsayi32(ka, 13);
    m_ayar.KucukCocukPuani = tamsayi32(ka, 14);
    m_ayar.BuyukCocukPuani = tamsayi32(ka, 15);
    // The hourly pay is the coefficient times the points, passed through the set's rounding.
    m_ayar.GunduzEkDersUcreti = Yuvarla(m_ayar, m_ayar.GunduzEkDersKatsayi * m_ayar.GunduzEkDersPuani, -6);
    m_ayar.GeceEkDersUcreti = Yuvarla(m_ayar, m_ayar.GeceEkDersKatsayi * m_ayar.GeceEkDersPuani, -6);

    // 3. special points and switches
    const QStringList &op = m_listeler[OzelPuanlar];
    m_ayar.AyGunSayisi = tamsayi32(op, 1);
    m_ayar.SigortaGunSayisi = tamsayi32(op, 2);
    m_ayar.OzelOdenekAdi = Metin(op, 3);
    m_ayar.OzelOdenekTutari = Sayi(op, 4);
    // The character names how an empty cell reads: here an empty cell means no, while rows seven
    // and eight read an empty cell as yes.
    m_ayar.AileYrdVergiKesilsin = EvetMi(op, 5, QLatin1Char('H'));
    m_ayar.YarimAyGunSayisi = tamsayi32(op, 6);
    m_ayar.SigKesEkTazEklensin = EvetMi(op, 7, QLatin1Char('E'));
    m_ayar.OzelOdenektenSigKesilsin = EvetMi(op, 8, QLatin1Char('E'));
    // A month of no days is refused by the check; the difference days keep
    // their own value then so that the check names the row that is wrong.
    if (m_ayar.AyGunSayisi >= 1 && m_ayar.FarkGunSayisi > m_ayar.AyGunSayisi) m_ayar.FarkGunSayisi = m_ayar.AyGunSayisi;

    // 4. taxes and refund
    const QStringList &vo = m_listeler[VergiOranlari];
    m_ayar.GvIndirimTutari = Sayi(vo, 1);
    m_ayar.DamgaVergisiOrani = Sayi(vo, 2);
    m_ayar.VergiDilimSiniri1 = Sayi(vo, 3);
    m_ayar.VergiDilimSiniri2 = Sayi(vo, 4);
    m_ayar.VergiDilimSiniri3 = Sayi(vo, 5);
    m_ayar.VergiDilimSiniri4 = Sayi(vo, 6);
    m_ayar.VergiOrani1 = Sayi(vo, 7);
    m_ayar.VergiOrani2 = Sayi(vo, 8);
    m_ayar.VergiOrani3 = Sayi(vo, 9);
    m_ayar.VergiOrani4 = Sayi(vo, 10);
    m_ayar.VergiOrani5 = Sayi(vo, 11);
    m_ayar.AylikDamgaIndirimi = Sayi(vo, 12);
    m_ayar.AsgariUcretIstisnasi = tamsayi32(vo, 13);
    const QStringList &io = m_listeler[IadeOranlari];
    m_ayar.IadeAylikUcret = Sayi(io, 1);
    m_ayar.IadeIkinciDeger = Sayi(io, 2);
    m_ayar.IadeKendiOrani = Sayi(io, 3);
    m_ayar.IadeEsOrani = Sayi(io, 4);
    m_ayar.IadeCocuk1Orani = Sayi(io, 5);
    m_ayar.IadeCocuk2Orani = Sayi(io, 6);
    m_ayar.IadeCocuk3Orani = Sayi(io, 7);
    m_ayar.IadeDigerCocukOrani = Sayi(io, 8);
    m_ayar.IadeOranSiniri = Sayi(io, 9);
    // The yearly refund base is twelve monthly amounts.
    m_ayar.IadeYillikUcret = 12 * m_ayar.IadeAylikUcret;

    // 5. social security
    {
        const QStringList &so = m_listeler[SgkOranlari];
        m_ayar.SigAltSinir = Sayi(so, 1);
        // The ceiling may be written as a percentage of the floor; a floor of 2558,40 and a
        // ceiling of "%750" give 19188, and the cell is rewritten as "%750 (19188)" so the amount
        // shows beside the percentage.
        m_ayar.SigUstSinir = TabanSayisi(so, 2, m_ayar.SigAltSinir);
        if (so.size() >= 2) listeYaz(SgkOranlari, 2, YuzdeGeriYaz(Metin(so, 2), m_ayar.SigUstSinir));
    }
    const QStringList &so = m_listeler[SgkOranlari];
    m_ayar.IssizlikKisiOrani = Sayi(so, 3);
    m_ayar.IssizlikIsvOrani = Sayi(so, 4);
    m_ayar.SaglikKisiOrani = Sayi(so, 5);
    m_ayar.SaglikIsvOrani = Sayi(so, 6);
    m_ayar.EmeklilikKisiOrani = Sayi(so, 7);
    m_ayar.EmeklilikIsvOrani = Sayi(so, 8);
    m_ayar.DestekKisiOrani = Sayi(so, 9);
    m_ayar.DestekIsvOrani = Sayi(so, 10);
    m_ayar.KisaVadeliOrani = Sayi(so, 11);

    // 6. hours of an insured day, exemptions
    const QStringList &gs = m_listeler[GunlukSaatL];
    // Rows 1 to 6 give the daily hours of the six staff types.
    for (int k = 0; k < 6; ++k) m_ayar.GunlukSaat[k] = Sayi(gs, k + 1);
    const QStringList &sm = m_listeler[SgkMuafiyet];
    m_ayar.AileYrdMuafTutari = Sayi(sm, 1);
    m_ayar.CocukYrdMuafTutari = Sayi(sm, 2);
    m_ayar.YemekMuafTutari = Sayi(sm, 3);
    // Exemption amounts come from rows 1 to 3 and their rates from rows 4 to 6.
    UpdateSgkMuafOranlari();

    // 7. monthly payroll additions, wage kinds
    const QStringList &ek = m_listeler[Eklenecek];
    m_ayar.EkDersEklensin = EvetMi(ek, 1, QLatin1Char('H'));
    m_ayar.FarkEklensin = EvetMi(ek, 2, QLatin1Char('H'));
    m_ayar.EklenecekUcuncu = EvetMi(ek, 3, QLatin1Char('H'));
    const QStringList &ut = m_listeler[UcretTurleri];
    m_ayar.GunduzUcrAdi = Metin(ut, 1);
    m_ayar.GunduzUcrKodu = Metin(ut, 2);
    m_ayar.GeceUcrAdi = Metin(ut, 3);
    m_ayar.GeceUcrKodu = Metin(ut, 4);
    m_ayar.NobetUcrAdi = Metin(ut, 5);
    m_ayar.NobetUcrKodu = Metin(ut, 6);

    // 8. grade tables
    dereceleriAl();

    // The result is kept in the settings, so Denetle reports the state as of this call.
    m_ayar.HucreHatalari = hucreleriDenetle();
}

namespace {
// Quotes at most the first 40 characters of a cell for messages.
QString alinti(const QString &metin) { return QStringLiteral("\"%1\"").arg(metin.left(40)); }

// Why a number cell cannot be taken, or an empty text when it can.
QString okunamamaNedeni(const QString &metin, bool tamsayi) {
    // An empty cell is not reported here; it falls through to the range check on whatever default
    // its reader used.
    if (metin.trimmed().isEmpty()) return {};
    const TSayiMetni s = SayiMetni(metin);
    bool ok = false;
    // A percentage is parsed as a decimal even for an integer rule, and a decimal must also be
    // finite.
    if (tamsayi && !s.Yuzde) {
        qint64 v = 0;
        ok = ProgStrToInt(s.Indirgenmis, v);
    } else {
        double v = 0;
        ok = ProgStrToFloat(s.Indirgenmis, v) && std::isfinite(v);
    }
    if (ok) return {};
    QString neden = QStringLiteral("%1 sayı olarak okunamıyor").arg(alinti(metin.trimmed()));
    // A dot in a rejected cell gets a hint, since the comma is the decimal separator.
    if (s.Indirgenmis.contains(QLatin1Char('.')))
        neden += QStringLiteral(" (ondalık ayırıcı virgüldür, nokta yalnızca binlik gruplarda kullanılır)");
    return neden;
}

}  // namespace

// Builds the location part of a message, for example "<list> 3. satır (<name>)", adding the text
// line when the load recorded one for that list and row name.
QString TParamSet::yer(const QString &liste, int satir, const QString &ad) const {
    QString y = QStringLiteral("%1 %2. satır (%3)").arg(liste).arg(satir).arg(ad);
    const int no = m_metinSatirlari.value(liste.toLower() + QLatin1Char('\n') + ad.toLower(), 0);
    if (no > 0) y += QStringLiteral(", dosyanın %1. satırı").arg(no);
    return y;
}

QStringList TParamSet::hucreleriDenetle() const {
    QStringList h;
    // Each rule names a list, a row and bounds; the value tested is the one UpdateValues stored,
    // read back through the rule's accessor.
    for (const TAyarKurali &k : AyarKurallari()) {
        const QString liste = QLatin1String(k.Liste);
        const QStringList &l = Liste(liste);
        const bool var = k.Satir <= l.size();
        // A missing row takes the rule's own name, so the message still names what is expected
        // there.
        const QString ad = var ? SatirAdi(l, k.Satir) : QString::fromUtf8(k.Ad);
        const QString metin = Metin(l, k.Satir);
        const QString neden = okunamamaNedeni(metin, k.Tamsayi);
        if (!neden.isEmpty()) {
            h << yer(liste, k.Satir, ad) + QStringLiteral(": ") + neden + QLatin1Char('.');
            continue;
        }
        const double v = k.Deger(m_ayar);
        // The lower bound is exclusive or inclusive per rule, and an integer rule also rejects a
        // fractional value.
        if (std::isfinite(v) && (k.EnAzHaric ? v > k.EnAz : v >= k.EnAz) && v <= k.EnCok &&
            (!k.Tamsayi || v == std::floor(v)))
            continue;
        QString m = yer(liste, k.Satir, ad) + QStringLiteral(": ");
        if (!var)
            m += QStringLiteral("satır yok");
        else
            m += QStringLiteral("%1 olamaz").arg(alinti(metin.trimmed()));
        m += QStringLiteral("; ") + AyarAraligi(k);
        // A dot read as a thousands separator can produce an out-of-range value; the hint shows
        // that value multiplied by the rule's scale so the user can see how the cell was read.
        if (SayiMetni(metin).Indirgenmis.contains(QLatin1Char('.')))
            m += QStringLiteral(" (nokta binlik ayırıcı olarak okundu: %1; ondalık ayırıcı virgüldür)")
                     .arg(ProgFloatToStr(v * k.Olcek));
        h << m + QLatin1Char('.');
    }
    // Each row of the five grade tables must read as a number from 0 to 1E12.
    for (int d = 0; d < 5; ++d) {
        const QString liste = DereceListesiAdi(static_cast<TDereceListesi>(d));
        const QStringList &l = Liste(liste);
        for (int i = 1; i <= l.size(); ++i) {
            const QString metin = Metin(l, i);
            const QString neden = okunamamaNedeni(metin, false);
            if (!neden.isEmpty()) {
                h << yer(liste, i, SatirAdi(l, i)) + QStringLiteral(": ") + neden + QLatin1Char('.');
                continue;
            }
            const double v = MetinSayisi(metin, 0);
            if (v < 0 || v > 1e12)
                h << yer(liste, i, SatirAdi(l, i)) +
                         QStringLiteral(": %1 olamaz; 0 ile 1E12 arasında olmalı.").arg(alinti(metin.trimmed()));
        }
    }
    // Checks between related settings come after the per-cell messages.
    return h + AyarIliskileriniDenetle(m_ayar);
}

void TParamSet::UpdateSgkMuafOranlari() {
    const QStringList &sm = m_listeler[SgkMuafiyet];
    m_ayar.AileYrdMuafOrani = Sayi(sm, 4);
    m_ayar.CocukYrdMuafOrani = Sayi(sm, 5);
    m_ayar.YemekMuafOrani = Sayi(sm, 6);
}

void TParamSet::DataFileBeforeSave(TValueFiles &f) {
    // All seventeen lists are written, each line guarded against reading back as a header or
    // remark.
    for (const QString &ad : ListeAdlari()) f.WriteSection(ad, saklanacak(m_listeler.value(ad)));
}

// ---------------------------------------------------------------- live SGK page

void TParamSet::SgkOranlariHucreSecildi(int satir, int sutun) {
    const QStringList &so = m_listeler[SgkOranlari];
    // The floor is remembered only when its value cell is selected; the ceiling is remembered for
    // any cell.
    if (satir == 1 && sutun == 1) m_hatirAlt = Sayi(so, 1);
    m_hatirUst = Sayi(so, 2);
}

void TParamSet::SgkMuafiyetHucreSecildi() {
    UpdateSgkMuafOranlari();
    m_hatirOran[0] = m_ayar.AileYrdMuafOrani;
    m_hatirOran[1] = m_ayar.CocukYrdMuafOrani;
    m_hatirOran[2] = m_ayar.YemekMuafOrani;
}

void TParamSet::SgkOranlariDegisti() {
    m_ayar.SigAltSinir = Sayi(m_listeler[SgkOranlari], 1);
    // An empty memory counts as a change, so the first edit after the page opens always
    // recalculates.
    if (!m_hatirAlt || *m_hatirAlt != m_ayar.SigAltSinir) {
        m_hatirAlt = m_ayar.SigAltSinir;
        // A new floor changes every exemption amount and the ceiling.
        for (auto &o : m_hatirOran) o.reset();
        // Clearing the ceiling and the rates forces the exemption amounts now and the ceiling
        // block below to recalculate against the new floor.
        m_hatirUst.reset();
        SgkMuafiyetDegisti();
    }
    const double ust = Sayi(m_listeler[SgkOranlari], 2);
    if (!m_hatirUst || *m_hatirUst != ust) {
        m_hatirUst = ust;
        m_ayar.SigUstSinir = TabanSayisi(m_listeler[SgkOranlari], 2, m_ayar.SigAltSinir);
        listeYaz(SgkOranlari, 2, YuzdeGeriYaz(Metin(m_listeler[SgkOranlari], 2), m_ayar.SigUstSinir));
        // Clearing the memory again makes the next call recompute the ceiling and rewrite its cell
        // once more.
        m_hatirUst.reset();
    }
}

void TParamSet::SgkMuafiyetDegisti() {
    UpdateSgkMuafOranlari();
    const double oran[3] = {m_ayar.AileYrdMuafOrani, m_ayar.CocukYrdMuafOrani, m_ayar.YemekMuafOrani};
    for (int i = 0; i < 3; ++i) {
        // A rate equal to the remembered one is skipped so its amount cell is not rewritten.
        if (m_hatirOran[i] && *m_hatirOran[i] == oran[i]) continue;
        m_hatirOran[i] = oran[i];
        double tutar = m_ayar.SigAltSinir * oran[i];
        // The meal amount is per day: a floor of 2558,40 at a rate of 0,06 gives 153,504, divided
        // by 30 gives 5,1168 before rounding.
        if (i == 2) tutar /= 30;
        // The amount goes into rows 1 to 3, paired with the rates in rows 4 to 6.
        listeYaz(SgkMuafiyet, i + 1, ProgFloatToStr(Yuvarla(m_ayar, tutar, m_ayar.YuvarlamaHanesi)));
    }
}

// Only the rounding precision is refreshed, so later exemption amounts round with the new number
// of digits.
void TParamSet::KatsayilarDegisti() { m_ayar.YuvarlamaHanesi = tamsayi32(m_listeler[Katsayilar], 7); }

// ---------------------------------------------------------------- program entry

TParamSet &ParamSetGetir() {
    // The set is created once on first use and kept in the program-wide pointer.
    if (!ParamSet) ParamSet = new TParamSet();
    return *ParamSet;
}
