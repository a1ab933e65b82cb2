/*
 * Checks the persons ticked in the selection before a run and returns findings, each with record
 * number, name, column and text. Denetle reads the selection in first-seen order and counts
 * duplicates. kisiDenetle checks each person's record, grade indexes, timesheet rows and
 * enforcement deductions. When asked, a trial run is made in the trial tables for the persons
 * without grade findings; every table the run touches is copied before it and written back after
 * it. The findings are finally stable-sorted into selection order.
 */
#include "records/HesapOnDenetimi.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "components/Turler.h"
#include "engine/BordroHesapla.h"
#include "params/SayiBicimi.h"
#include "records/KimlikDenetimi.h"
#include "storage/EdbModule.h"

namespace {

// A table's rows as read, to be put back exactly after the trial run.
struct TTabloKopyasi {
    QString tablo;
    QStringList kolonlar;
    QList<QVariantList> satirlar;
};

// Every row and every column of the table definition is copied, in definition order, so geriYaz
// can insert them back by position.
TTabloKopyasi kopyala(TEdbDatabase &db, const QString &tablo) {
    TTabloKopyasi k{tablo, TableDefinition(tablo).ColumnNames(), {}};
    QSqlQuery q = db.Exec(QStringLiteral("SELECT %1 FROM %2").arg(k.kolonlar.join(", "), Q(tablo)));
    while (NextChecked(q, tablo)) {
        QVariantList r;
        r.reserve(k.kolonlar.size());
        for (int i = 0; i < k.kolonlar.size(); ++i) r << q.value(i);
        k.satirlar << r;
    }
    return k;
}

// Empties the table and inserts every copied row through one prepared statement; an empty copy
// leaves the table empty. Any failure throws EdbError.
void geriYaz(TEdbDatabase &db, const TTabloKopyasi &k) {
    db.Exec(QStringLiteral("DELETE FROM %1").arg(Q(k.tablo)));
    if (k.satirlar.isEmpty()) return;
    QStringList yer;
    for (int i = 0; i < k.kolonlar.size(); ++i) yer << QStringLiteral("?");
    QSqlQuery q(db.Db());
    if (!q.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Q(k.tablo), k.kolonlar.join(", "), yer.join(", "))))
        throw EdbError(q.lastError().text());
    for (const QVariantList &r : k.satirlar) {
        for (int i = 0; i < r.size(); ++i) q.bindValue(i, r[i]);
        if (!q.exec()) throw EdbError(q.lastError().text());
    }
}

struct TDereceKolonu {
    int kolon;  // Pr::
    TDereceListesi liste;
    const char *ad;
};

}  // namespace

THesapOnDenetimi::THesapOnDenetimi(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                                   const TListeSinirlari &sinirlar)
    : m_module(module), m_db(module.DBYearDir), m_ayar(ayar), m_tarih(islemTarihi), m_sinirlar(sinirlar) {}

QString THesapOnDenetimi::adSoyad(int kayitNo) const {
    // Exec is not const, so a const_cast is needed to run the query from this const lookup.
    QSqlQuery q = const_cast<TEdbDatabase &>(m_db).Exec(
        QStringLiteral("SELECT PerAdi, Soyadi FROM %1 WHERE KayitNo = ?").arg(Q(TableName(Tbl::Person))), {kayitNo});
    // A person without a record gets an empty name.
    if (!NextChecked(q, QStringLiteral("Personel"))) return {};
    return (q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed()).trimmed();
}

QList<TDenetimBulgusu> THesapOnDenetimi::Denetle(bool deneme) {
    QList<TDenetimBulgusu> out;
    // ListeTipi picks the selection list: the trial one or the permanent one.
    const bool denemeListesi = m_sinirlar.ListeTipi == ListeTipiDeneme;
    const QString liste = TableName(Tbl::ListeSor, denemeListesi);
    QList<int> sira;
    QHash<int, int> kac;
    {
        QSqlQuery q = m_db.Exec(
            QStringLiteral("SELECT KayitNo FROM %1 WHERE Selected = TRUE AND KayitNo IS NOT NULL").arg(Q(liste)));
        while (NextChecked(q, liste)) {
            const int no = q.value(0).toInt();
            // sira keeps each number's first appearance and kac counts every appearance: 12, 5, 12
            // gives sira [12, 5] and a finding "2 kez" for 12.
            if (!kac.contains(no)) sira << no;
            ++kac[no];
        }
    }
    for (int no : std::as_const(sira)) {
        const int n = kac.value(no);
        if (n > 1)
            out << TDenetimBulgusu{no, adSoyad(no), QStringLiteral("KayitNo"),
                                   QStringLiteral("Kişi seçimde %1 kez var").arg(n)};
        kisiDenetle(no, out);
    }
    // No trial run for an empty selection or for IslemTipiIade.
    if (deneme && !sira.isEmpty() && m_sinirlar.IslemTipi != IslemTipiIade) {
        // The run refuses a whole selection over a grade outside its list;
        // the others are still tried.
        QSet<int> disarida;
        // Only grade findings exclude a person from the trial; persons with other findings are
        // still tried.
        for (const TDenetimBulgusu &b : std::as_const(out))
            if (b.Alan == QLatin1String("UcrGosTipi") || b.Alan == QLatin1String("EkTazTipi") ||
                b.Alan == QLatin1String("YabDilTipi"))
                disarida.insert(b.KayitNo);
        QList<int> denenecek;
        for (int no : std::as_const(sira))
            if (!disarida.contains(no)) denenecek << no;
        if (!denenecek.isEmpty()) denemeHesabi(denenecek, out);
    }
    // The selection's order, a person's findings together.
    QHash<int, int> yer;
    for (int i = 0; i < sira.size(); ++i) yer.insert(sira[i], i);
    // Stable, so a person's record checks keep their place ahead of trial findings. A KayitNo not
    // in the selection, such as 0 from a failed trial, gets -1 and moves to the front.
    std::stable_sort(out.begin(), out.end(), [&yer](const TDenetimBulgusu &a, const TDenetimBulgusu &b) {
        return yer.value(a.KayitNo, -1) < yer.value(b.KayitNo, -1);
    });
    return out;
}

void THesapOnDenetimi::kisiDenetle(int no, QList<TDenetimBulgusu> &out) {
    QSqlQuery q = m_db.Exec(QStringLiteral("SELECT PerAdi, Soyadi, KadroTipi, BankHesNo, KimlikNo, GorAyrTarihi, "
                                           "UcrGosTipi, EkTazTipi, YabDilTipi FROM %1 WHERE KayitNo = ?")
                                .arg(Q(TableName(Tbl::Person))),
                            {no});
    if (!NextChecked(q, QStringLiteral("Personel"))) {
        out << TDenetimBulgusu{no, QString(), QStringLiteral("KayitNo"), QStringLiteral("Kişinin personel kaydı yok")};
        return;
    }
    const QString ad = (q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed()).trimmed();
    auto bulgu = [&](const QString &alan, const QString &metin) { out << TDenetimBulgusu{no, ad, alan, metin}; };
    const int kadro = q.value(2).toInt();

    const QString iban = q.value(3).toString().trimmed();
    if (iban.isEmpty())
        bulgu(QStringLiteral("BankHesNo"), QStringLiteral("Banka hesap numarası (IBAN) yok"));
    else if (const QString h = IbanHatasi(iban); !h.isEmpty())
        bulgu(QStringLiteral("BankHesNo"), h);

    const QString kimlik = q.value(4).toString().trimmed();
    if (kimlik.isEmpty())
        bulgu(QStringLiteral("KimlikNo"), QStringLiteral("T.C. Kimlik No yok"));
    else if (const QString h = KimlikNoHatasi(kimlik); !h.isEmpty())
        bulgu(QStringLiteral("KimlikNo"), h);

    // The first day of the processing month: a leaving date on the last day of the previous month
    // is reported, one on the first of the month is not.
    const QDate ayBasi(m_tarih.year(), m_tarih.month(), 1);
    const QDate ayrilis = q.value(5).toDate();
    if (ayrilis.isValid() && ayrilis < ayBasi)
        bulgu(QStringLiteral("GorAyrTarihi"),
              QStringLiteral("Görevden ayrılış tarihi (%1) işlem ayından önce").arg(ProgDateToStr(ayrilis)));

    static const TDereceKolonu dereceler[] = {{6, TDereceListesi::UcrGosTipi, "UcrGosTipi"},
                                              {7, TDereceListesi::EkTazTipi, "EkTazTipi"},
                                              {8, TDereceListesi::YabDilTipi, "YabDilTipi"}};
    for (const TDereceKolonu &d : dereceler) {
        if (q.value(d.kolon).isNull()) continue;
        const int index = q.value(d.kolon).toInt();
        // Valid indexes run from 0 to satir - 1. With 10 rows, index 10 is reported with "listede
        // 10 satır var"; with an empty list, only negative indexes are reported.
        const int satir = int(m_ayar.Dereceler[size_t(d.liste)].size());
        // An empty list is a fault of the parameters, found by their own check.
        if (index < 0 || (satir > 0 && index >= satir))
            bulgu(QLatin1String(d.ad), QStringLiteral("%1 (%2) parametre listesinde yok; listede %3 satır var")
                                           .arg(QLatin1String(d.ad))
                                           .arg(index)
                                           .arg(satir));
    }

    // Only for wage-paid and master teachers. A wage run counts only wage-type timesheet rows;
    // other kinds count rows of any type.
    if (kadro == KadroTipiUcrOgrt || kadro == KadroTipiUstaOgrt) {
        QString sql =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KayitNo = ? AND IslemAyi = ?").arg(Q(TableName(Tbl::EkDers)));
        QVariantList b{no, m_tarih.month()};
        if (m_sinirlar.IslemTipi == IslemTipiUcret) {
            sql += QStringLiteral(" AND IslemTipi = ?");
            b << int(IslemTipiUcret);
        }
        QSqlQuery e = m_db.Exec(sql, b);
        // No finding when the count query returns no row.
        if (NextChecked(e, QStringLiteral("Puantaj")) && e.value(0).toInt() == 0)
            bulgu(QStringLiteral("EkDers"), QStringLiteral("Ders ücretli kişinin bu ay puantaj satırı yok"));
    }

    QSqlQuery i = m_db.Exec(QStringLiteral("SELECT KesSiraNo, KesintiTipi, Kesilecek, AylikKes, UcretKes, IkramKes, "
                                           "GunlukKes FROM %1 WHERE KayitNo = ? ORDER BY KesSiraNo")
                                .arg(Q(TableName(Tbl::IcraKes))),
                            {no});
    while (NextChecked(i, QStringLiteral("İcra kesintileri"))) {
        const int sira = i.value(0).toInt();
        // KesintiTipi 1 is reported as alimony ("Nafaka"), and every other value as enforcement
        // ("İcra").
        const bool nafaka = i.value(1).toInt() == 1;
        const QString tur = nafaka ? QStringLiteral("Nafaka") : QStringLiteral("İcra");
        bool talimat = false;
        // Columns 3 to 6 (AylikKes, UcretKes, IkramKes, GunlukKes): any one that is non-null and
        // non-zero counts as an instruction.
        for (int k = 3; k <= 6; ++k) talimat = talimat || (!i.value(k).isNull() && i.value(k).toDouble() != 0);
        if (!talimat)
            bulgu(QStringLiteral("IcraKes"),
                  QStringLiteral("%1 kesintisinin (sıra %2) kesinti tutarı ya da oranı yok").arg(tur).arg(sira));
        // Only an enforcement deduction needs a total to collect; alimony is checked for its
        // instruction alone.
        if (!nafaka && (i.value(2).isNull() || i.value(2).toDouble() <= 0))
            bulgu(QStringLiteral("Kesilecek"),
                  QStringLiteral("İcra kesintisinin (sıra %1) kesilecek toplamı yok").arg(sira));
    }
}

void THesapOnDenetimi::denemeHesabi(const QList<int> &sira, QList<TDenetimBulgusu> &out) {
    // A trial run writes its own tables and also the refund and enforcement
    // books; all of them are put back afterwards.
    const QString xListe = TableName(Tbl::ListeSor, true);
    const QString xDefter = TableName(Tbl::Defter, true);
    QList<TTabloKopyasi> kopyalar;
    // The copies are taken before anything is written, so the write-back restores the state the
    // check started from.
    for (const QString &t :
         {TableName(Tbl::VergiIade), TableName(Tbl::IcraKes), xListe, xDefter, TableName(Tbl::NakitTop, true)})
        kopyalar << kopyala(m_db, t);

    QList<TDenetimBulgusu> bulunan;
    try {
        {
            // The trial selection is replaced by the tried persons and committed, so that
            // BordroHesapla reads it.
            TEdbTransaction islem(m_db);
            m_db.Exec(QStringLiteral("DELETE FROM %1").arg(Q(xListe)));
            for (int no : sira)
                m_db.Exec(QStringLiteral("INSERT INTO %1 (KayitNo, Selected) VALUES (?, ?)").arg(Q(xListe)),
                          {no, true});
            islem.Commit();
        }
        TListeSinirlari s = m_sinirlar;
        s.ListeTipi = ListeTipiDeneme;
        try {
            BordroHesapla(m_module, m_ayar, m_tarih, s);
            QSqlQuery q = m_db.Exec(QStringLiteral("SELECT KayitNo, SUM(NetOdenen) FROM %1 WHERE IslemAyi = ? AND "
                                                   "IslemTipi = ? GROUP BY KayitNo")
                                        .arg(Q(xDefter)),
                                    {m_tarih.month(), int(m_sinirlar.IslemTipi)});
            while (NextChecked(q, xDefter)) {
                const double net = q.value(1).toDouble();
                // The threshold allows for rounding residue: -0.003 is not reported, -0.01 is.
                if (net < -0.004) {
                    const int no = q.value(0).toInt();
                    bulunan << TDenetimBulgusu{
                        no, adSoyad(no), QStringLiteral("NetOdenen"),
                        QStringLiteral("Deneme hesabında net ödenecek tutar negatif (%1)").arg(ProgFloatToStr(net))};
                }
            }
        } catch (const THesapHatasi &e) {
            // A calculation error with KayitNo 0 gets no name and no column.
            bulunan << TDenetimBulgusu{e.KayitNo, e.KayitNo ? adSoyad(e.KayitNo) : QString(), QString(),
                                       QStringLiteral("Deneme hesabı yapılamadı: ") + e.Mesaj};
        }
    } catch (const EdbError &e) {
        bulunan << TDenetimBulgusu{0, QString(), QString(), QStringLiteral("Deneme hesabı yapılamadı: ") + e.Message};
    }
    {
        TEdbTransaction islem(m_db);
        for (const TTabloKopyasi &k : std::as_const(kopyalar)) geriYaz(m_db, k);
        islem.Commit();
    }
    // Trial findings are added after the record checks; Denetle's sort then groups them by person.
    out << bulunan;
}

QString THesapOnDenetimi::Metin(const QList<TDenetimBulgusu> &bulgular) {
    // One tab-separated line per finding: number, name, column, text.
    QString s;
    for (const TDenetimBulgusu &b : bulgular)
        s += QStringLiteral("%1\t%2\t%3\t%4\n").arg(b.KayitNo).arg(b.AdSoyad, b.Alan, b.Metin);
    return s;
}
