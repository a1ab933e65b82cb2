/*
 * RunCli runs velkora-cli from start to finish. It parses the arguments, answers help and
 * master-password before any institution is touched, rejects unknown tables and missing input
 * files, and only then sets up the program home, login, formats, settings, the database module and
 * the institution for the given date. Once that preparation is done it runs one command function;
 * those functions depend on the globals it fills, such as Globals, ParamSetGetir() and
 * ProgramSettings. Commands report problems by throwing CliUsageError, CliFailure or EdbError, and
 * RunCli turns these into exit status 2 or 1 in one place. check, compare and year-totals return
 * their own status instead.
 */
#include "cli/CliCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <memory>
#include <optional>

#include "cli/CliAccess.h"
#include "cli/CliArgs.h"
#include "cli/CliBildirge.h"
#include "cli/CliDenetim.h"
#include "cli/CliGunluk.h"
#include "cli/CliNakit.h"
#include "cli/CliOdeme.h"
#include "cli/CliPrepare.h"
#include "cli/CliPusula.h"
#include "cli/CliRapor.h"
#include "cli/CliSettings.h"
#include "components/FileModes.h"
#include "components/Globals.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "components/Yuvarlama.h"
#include "engine/BordroHesapla.h"
#include "engine/Geneller.h"
#include "params/ParamSet.h"
#include "params/ValFiles.h"
#include "records/ListeSorLogic.h"
#include "records/Puantaj.h"
#include "records/VarsayilanKayitlar.h"
#include "reports/Listeler.h"
#include "reports/RaporDisaAktar.h"
#include "reports/draw/RaporCizici.h"
#include "shell/DataTransfer.h"
#include "shell/InstitutionChoice.h"
#include "shell/KayitSirasi.h"
#include "shell/PassChecker.h"
#include "shell/ProgramSettings.h"
#include "shell/YilSonu.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace {

// Maps each typed name to its canonical table, keeping first-seen order and dropping repeats, so
// two spellings of one table yield a single entry. Any unknown name stops the run as a usage
// error.
QStringList canonicalTables(const QStringList &names) {
    QStringList tables;
    for (const QString &n : names) {
        const QString t = DataTransfer::CanonicalTable(n);
        if (t.isEmpty()) throw CliUsageError(QStringLiteral("Bilinmeyen tablo: %1").arg(n));
        if (!tables.contains(t)) tables << t;
    }
    return tables;
}

// The year database that the trial selection belongs to.
QString yearDatabase(TEdbModule &module) {
    // The key joins the institution and year folder names with a backslash; cmdSelect saves the
    // trial selection under it and cmdCalc --trial loads it back from the same key.
    return module.DatabaseNameFor(Globals::DataName + QLatin1Char('\\') + Globals::YearName);
}

void cmdExport(const TCliArgs &a, const QStringList &tables, TEdbModule &module, QTextStream &out) {
    // Without --dir the files go to the program folder; a given folder is made absolute and ends
    // with a slash.
    const QString dir = a.Dir.isEmpty() ? Globals::ProgDir : QDir(a.Dir).absolutePath() + QLatin1Char('/');
    if (!QFileInfo(dir).isDir()) throw CliFailure(QStringLiteral("Klasör bulunamadı: %1").arg(dir));
    const DataTransfer::TReport report =
        DataTransfer::ExportTables(module, tables, dir, Globals::DataName, DataTransfer::ProgramFormat());
    // Tables that were exported are listed even when others failed; all failures are then gathered
    // into one CliFailure.
    for (const DataTransfer::TOutcome &o : report.Tables)
        if (o.State == DataTransfer::TOutcome::Done) out << o.Text() << QStringLiteral(" -> ") << o.File << '\n';
    if (!report.Ok())
        throw CliFailure(QStringLiteral("Dışa aktarma başarısız:\n") + report.Failures().join(QLatin1Char('\n')));
}

void cmdImport(const TCliArgs &a, const QStringList &tables, TEdbModule &module, QTextStream &out, QTextStream &err) {
    const QFileInfo from(a.From);
    DataTransfer::TImportOptions options;
    options.RequireFiles = true;
    const DataTransfer::TReport report =
        DataTransfer::ImportTables(module, tables, DataTransfer::TImportSource::FromFile(from.absoluteFilePath()),
                                   DataTransfer::ProgramFormat(), options);
    // Skipped tables are reported on the error stream without failing the run. anyDone records
    // whether any table was replaced, so a failed import can add that nothing changed.
    bool anyDone = false;
    for (const DataTransfer::TOutcome &o : report.Tables) {
        if (o.State == DataTransfer::TOutcome::Done) {
            out << o.Text() << '\n';
            anyDone = true;
        } else if (o.State == DataTransfer::TOutcome::Skipped) {
            err << o.Text() << '\n';
        }
    }
    if (!report.Ok()) {
        QString msg = QStringLiteral("İçe aktarma başarısız:\n") + report.Failures().join(QLatin1Char('\n'));
        if (!anyDone) msg += QStringLiteral("\nHiçbir tablo değiştirilmedi.");
        throw CliFailure(msg);
    }
}

void cmdSelect(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    TListeSinirlari istenen;
    istenen.IlkKayitNo = a.First;
    istenen.SonKayitNo = a.Last;
    istenen.IndexNo = a.Order;
    istenen.ListeTipi = a.Trial ? ListeTipiDeneme : ListeTipiKalici;
    istenen.IslemTipi = static_cast<TIslemTipi>(a.Kind);
    istenen.KadroTipi = static_cast<TKadroTipi>(a.Post);
    istenen.SigortaTipi = static_cast<TSigortaTipi>(a.Insurance);
    TListeSorLogic logic(module.DBYearDir, istenen);
    logic.EskiListeyiOku = false;
    try {
        logic.DataViewLoad();
        // A later run of the tool starts from the stored selection, stored
        // with the list in one transaction; a trial list never reaches
        // Ranges, so its settings are kept for calc --trial.
        const TListeSinirlari secilen = logic.Confirm(true);
        // Only a trial selection is saved here; a permanent one is stored by Confirm itself.
        if (a.Trial) CliTrialSelection::Save(yearDatabase(module), secilen);
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("Liste kaydedilemedi: %1").arg(e.Message));
    }
    out << QStringLiteral("%1: %2 kişi listelendi, %3 kişi seçildi (%4, %5 - %6)\n")
               .arg(TListeSorLogic::ListeTablosu(logic.Secim.ListeTipi))
               .arg(logic.Items().size())
               .arg(logic.SelectedCount())
               .arg(TListeSorLogic::IslemAdi(logic.Secim.IslemTipi))
               .arg(logic.Secim.IlkKayitNo)
               .arg(logic.Secim.SonKayitNo);
}

void cmdParamsImport(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    const QString path = a.Positional.first();
    QFile file(path);
    if (!file.exists()) throw CliFailure(QStringLiteral("Parametre dosyası bulunamadı: %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw CliFailure(QStringLiteral("Parametre dosyası okunamadı: %1 (%2)").arg(path, file.errorString()));
    // The bytes are decoded once and the same text feeds both the probe and the real load. The
    // probe counts how many of the set's lists the file holds, and that count is printed at the
    // end.
    const QString text = TValueFiles::DecodeFileBytes(file.readAll());
    // A file without any list of the set is not a parameter file.
    TValueFiles probe;
    probe.LoadFromText(text);
    int lists = 0;
    // For example, a file holding three of the set's lists gives lists = 3; a file holding none is
    // refused.
    for (const QString &name : TParamSet::ListeAdlari()) lists += probe.SectionExists(name) ? 1 : 0;
    if (lists == 0)
        throw CliFailure(
            QStringLiteral("%1 bir parametre dosyası değil: parametre listelerinden hiçbiri yok").arg(path));
    try {
        {
            // The file replaces the set: lists it lacks do not survive from the old one.
            TParamSet fresh;
            fresh.LoadFromText(text);
            const QStringList hatalar = fresh.Denetle();
            if (!hatalar.isEmpty())
                throw CliFailure(QStringLiteral("%1 yüklenmedi; yılın parametreleri değiştirilmedi:\n%2")
                                     .arg(path, hatalar.join(QLatin1Char('\n'))));
            fresh.SaveValues(module);
        }
        // The shared set is reloaded from what was just stored, so the settings name printed below
        // is the new one.
        ParamSetGetir().LoadValues(module);
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("Parametreler kaydedilemedi: %1").arg(e.Message));
    }
    out << QStringLiteral("%1 parametre listesi yüklendi (%2)\n").arg(lists).arg(ParamSetGetir().Ayarlar().KurumunAdi);
}

void cmdParamsExport(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    const QString path = a.Positional.first();
    QByteArray stored;
    bool found = false;
    {
        // Param rows are read in KayitNo order, and the first row whose Name TValueFiles::SameText
        // matches to "ParamFile" is used.
        QSqlQuery q = module.DBYearDir.Exec(QStringLiteral("SELECT Name, Info FROM ") + Q(TableName(Tbl::Param)) +
                                            QStringLiteral(" ORDER BY KayitNo"));
        while (NextChecked(q, QStringLiteral("Parametreler"))) {
            if (!TValueFiles::SameText(q.value(0).toString(), QStringLiteral("ParamFile"))) continue;
            stored = q.value(1).toByteArray();
            found = true;
            break;
        }
    }
    if (!found) throw CliFailure(QStringLiteral("Yılın kayıtlı parametreleri yok"));
    OzelDosya file(path);
    // The stored bytes are decoded the same way as an imported file and written out as UTF-8.
    const QByteArray text = TValueFiles::DecodeFileBytes(stored).toUtf8();
    // A failed open, a short write, a failed commit or failing to restrict the file to its owner
    // all end in the same CliFailure.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit() ||
        !FileModes::OwnerOnly(path))
        throw CliFailure(QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, file.errorString()));
    out << QStringLiteral("Parametreler %1 dosyasına yazıldı\n").arg(path);
}

void cmdSettings(QTextStream &out) {
    const QMap<QString, QString> settings = CalculationSettings(ParamSetGetir().Ayarlar());
    // QMap iterates in key order, so the settings print as sorted key=value lines.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) out << it.key() << '=' << it.value() << '\n';
}

// Read from standard input, so that the password never shows in a process list.
void cmdMasterPassword(QTextStream &in, QTextStream &out) {
    // An empty result means the master password was removed rather than set.
    const QString password = ChangeMasterPassword(in);
    out << (password.isEmpty() ? QStringLiteral("Ana şifre kaldırıldı\n") : QStringLiteral("Ana şifre kaydedildi\n"));
}

// True only when the Ranges table has at least one row; a failed read counts as no selection.
bool rangesStored(TEdbModule &module) {
    QSqlQuery q = module.DBYearDir.Exec(QStringLiteral("SELECT COUNT(*) FROM ") + Q(TableName(Tbl::Ranges)));
    return NextChecked(q, QStringLiteral("Liste seçimi")) && q.value(0).toInt() > 0;
}

void cmdCalc(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    // The stored selection is the current one of a run of the tool.
    TListeSinirlari gecerli = LoadRanges(module.DBYearDir);
    TListeSinirlari sinirlar;
    if (a.Trial) {
        const std::optional<TListeSinirlari> trial = CliTrialSelection::Load(yearDatabase(module));
        if (!trial)
            throw CliFailure(
                QStringLiteral("Kayıtlı bir deneme seçimi yok; önce \"select --trial\" ile bir deneme "
                               "listesi oluşturun. Hesaplama yapılmadı."));
        sinirlar = *trial;
    } else {
        if (!rangesStored(module))
            throw CliFailure(
                QStringLiteral("Kayıtlı bir seçim yok; önce \"select\" ile bir liste oluşturun. "
                               "Hesaplama yapılmadı."));
        sinirlar = gecerli;
        // Without --trial the stored bounds are used with the permanent list type, whatever type
        // they were stored with.
        sinirlar.ListeTipi = ListeTipiKalici;
    }
    // --kind overrides the selection's payroll kind only when given, since its default is -1.
    if (a.Kind >= 0) sinirlar.IslemTipi = static_cast<TIslemTipi>(a.Kind);
    // Only kinds from IslemTipiGunluk through IslemTipiEkOdeme can be calculated; any other kind
    // stops the run before anything is written.
    if (sinirlar.IslemTipi < IslemTipiGunluk || sinirlar.IslemTipi > IslemTipiEkOdeme)
        throw CliFailure(QStringLiteral("Seçimin bordro türü \"%1\" bu komutla hesaplanmaz; hesaplama yapılmadı.")
                             .arg(TListeSorLogic::IslemAdi(sinirlar.IslemTipi)));
    HesapSonucu r;
    try {
        // The stored and target selections are reconciled before BordroHesapla runs. Both
        // calculation and database errors become a CliFailure.
        HesapSeciminiGecerliYap(gecerli, sinirlar);
        r = BordroHesapla(module, ParamSetGetir().Ayarlar(), Globals::IslemTarihi.date(), sinirlar);
    } catch (const THesapHatasi &e) {
        throw CliFailure(QStringLiteral("Hesaplama yapılamadı: %1").arg(e.Mesaj));
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("Hesaplama yapılamadı: %1").arg(e.Message));
    }
    // A run that wrote nothing did not do what it was asked.
    if (r.persons == 0)
        throw CliFailure(QStringLiteral("Seçimde \"%1\" bordrosu hesaplanacak kişi yok; hesaplama yapılmadı.")
                             .arg(TListeSorLogic::IslemAdi(sinirlar.IslemTipi)));
    out << QStringLiteral("%1 kişi, %2 satır, NetOdenen toplamı %3\n")
               .arg(r.persons)
               .arg(r.rows)
               .arg(TutarMetni(r.netToplam, 2, u'.'));
}

void cmdYearEnd(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    const YilSonu::THedef hedef = YilSonu::Hedef(a.Date);
    // A date before the earliest allowed one is refused. The warning's line breaks become spaces
    // so the error stays on one line.
    if (hedef.EnErkenTarih > a.Date) throw CliFailure(YilSonu::TarihUyarisi(hedef.EnErkenTarih).replace('\n', ' '));
    if (hedef.Y1 > YilSonu::SonYil)
        throw CliFailure(QStringLiteral("%1 yılı açılamaz: tarihler en çok %2 yılına kadar girilebilir. Yıl sonu "
                                        "işlemi yapılmadı.")
                             .arg(hedef.Y1)
                             .arg(YilSonu::SonYil));
    // An existing next year is refused unless --replace is given; with it, YilSonuIslemleri
    // receives Replace and the result reports whether the old year was kept aside.
    if (!a.Replace && YilSonu::SonrakiYilVar(module, Globals::DataName, hedef))
        throw CliFailure(QStringLiteral("%1 yılına ait veritabanı zaten var; değiştirilmedi. Eskisini kenara alıp "
                                        "yeniden oluşturmak için --replace verin.")
                             .arg(hedef.Klasor));
    YilSonu::TSonuc sonuc;
    try {
        sonuc = YilSonu::YilSonuIslemleri(module, Globals::DataName, hedef, a.Replace,
                                          [&out](const QString &tablo, int sira, int toplam) {
                                              out << QStringLiteral("(%1/%2) %3\n").arg(sira).arg(toplam).arg(tablo);
                                              out.flush();
                                          });
    } catch (const EdbError &e) {
        throw CliFailure(
            QStringLiteral("%1 yılı oluşturulamadı; açık olan yıl değişmedi: %2").arg(hedef.Klasor, e.Message));
    }
    // One line per table, giving the rows copied into the new year.
    for (const auto &t : sonuc.Satirlar) out << QStringLiteral("%1: %2 satır\n").arg(t.first).arg(t.second);
    if (sonuc.EskisiKenarda) out << QStringLiteral("Var olan %1 yılı kenara alındı.\n").arg(hedef.Klasor);
    out << QStringLiteral("%1 yılı oluşturuldu. İşlem tamamlandı!\n").arg(hedef.Klasor);
}

void cmdRenumber(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    KayitSirasi::TSiraListesi liste;
    KayitSirasi::TSonuc sonuc;
    try {
        liste.Satirlar = KayitSirasi::ListeOku(module.DBYearDir);
        // The rows are ordered by the named order, reversed when --desc was given, before any
        // record is renumbered.
        liste.AdlaSirala(a.OrderName, a.Descending);
        // Only the per-file "değiştiriliyor..." messages and the final "Dosyalar tamamlandı." are
        // shown; other progress texts are dropped.
        sonuc = KayitSirasi::Degistir(module, liste.Satirlar, [&out](const QString &metin) {
            if (metin.endsWith(QStringLiteral("değiştiriliyor...")) ||
                metin == QStringLiteral("Dosyalar tamamlandı.")) {
                out << metin << '\n';
                out.flush();
            }
        });
    } catch (const EdbError &e) {
        throw CliFailure(
            QStringLiteral("Kayıt sırası değiştirilemedi; kayıtlar eski numaralarıyla duruyor: %1").arg(e.Message));
    }
    // Rows with no matching person record are deleted during renumbering, and their count is
    // printed only when there were any.
    if (sonuc.SahipsizSilinen > 0)
        out << QStringLiteral("Personel kaydı olmayan %1 satır silindi.\n").arg(sonuc.SahipsizSilinen);
    out << QStringLiteral("%1 kişi yeniden numaralandı.\n").arg(sonuc.Kisi);
}

// "sendika", "bes", "nakit" or the table's name, in any letter case.
const TVarsayilanTur &varsayilanTuru(const QString &text) {
    // The table names are accepted as well, so "BesBil" and "DEFKOD" work. RunCli also calls this
    // early, so a bad kind is refused before any database is opened.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("sendika")) return VarsayilanTurleri::Sendikalar();
    if (t == QLatin1String("bes") || t == QLatin1String("besbil")) return VarsayilanTurleri::BesBilgileri();
    if (t == QLatin1String("nakit") || t == QLatin1String("defkod")) return VarsayilanTurleri::NakitKodlari();
    throw CliUsageError(
        QStringLiteral("Bilinmeyen varsayılan kayıt türü: \"%1\" (sendika, bes ya da nakit)").arg(text));
}

void cmdDefaults(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    const TVarsayilanTur &tur = varsayilanTuru(a.Positional[1]);
    const QString path = a.Positional[2];
    TVarsayilanKayitlar kayitlar(module.DBRootDir, Globals::PrgDataDir, tur);
    // Any first word other than "import" writes the records out to the file.
    if (a.Positional[0] == QLatin1String("import")) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw CliFailure(QStringLiteral("%1 dosyası okunamadı: %2").arg(path, f.errorString()));
        const TAktarimSonucu r = kayitlar.BaytlardanAktar(f.readAll());
        if (!r.Yapildi) {
            QString msg = r.Metin();
            // With no error list, a failure means the file held nothing to import. The closing "no
            // record changed" sentence is added only if the message lacks it.
            if (r.Hatalar.isEmpty()) msg = QStringLiteral("%1 dosyasında aktarılacak kayıt yok.").arg(path);
            if (!msg.contains(QStringLiteral("Hiçbir kayıt değiştirilmedi.")))
                msg += QStringLiteral("\nHiçbir kayıt değiştirilmedi.");
            throw CliFailure(QStringLiteral("%1 aktarılamadı:\n%2").arg(tur.Table, msg));
        }
        out << tur.Table << QStringLiteral(": ") << r.Metin() << '\n';
        return;
    }
    int n = 0;
    // DosyaMetni also reports through n how many records the text holds, which the success line
    // prints.
    const QString metin = kayitlar.DosyaMetni(&n);
    OzelDosya f(path);
    const QByteArray bytes = metin.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw CliFailure(QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, f.errorString()));
    out << QStringLiteral("%1: %2 kayıt %3 dosyasına yazıldı.\n").arg(tur.Table).arg(n).arg(path);
}

// Timesheets of the processing month to or from an exchange file, with the
// field map of the program data folder.
void cmdTimesheet(const TCliArgs &a, TEdbModule &module, QTextStream &out, QTextStream &err) {
    const QString path = a.Positional.at(1);
    // Only the processing month's timesheets are read or written.
    const int ay = Globals::IslemTarihi.date().month();
    const PuantajDosyasi::TAlanHaritasi harita = PuantajDosyasi::HaritaOku(Globals::PrgDataDir);
    try {
        if (a.Positional.first() == QLatin1String("export")) {
            const int n = PuantajDosyasi::DisaAktar(module.DBYearDir, ay, harita, path);
            out << QStringLiteral("%1 kişinin puantajı %2 dosyasına yazıldı\n").arg(n).arg(path);
            return;
        }
        const PuantajDosyasi::TIceAktarimSonucu r = PuantajDosyasi::IceAktar(module.DBYearDir, ay, harita, path);
        // An empty file is not an error: it is reported and the run still succeeds.
        if (r.Bos) {
            out << QStringLiteral("Dosyada aktarılacak puantaj yok; hiçbir şey değiştirilmedi\n");
            return;
        }
        out << QStringLiteral("%1 kişinin puantajı aktarıldı\n").arg(r.Aktarilan);
        // Rows whose KimlikNo matches no person are listed on the error stream; the others stay
        // imported and the run still succeeds.
        if (!r.Bulunamayanlar.isEmpty())
            err << QStringLiteral("%1 satırın KimlikNo değeri hiçbir kişide yok; bu satırlar aktarılmadı:\n%2\n")
                       .arg(r.Bulunamayanlar.size())
                       .arg(r.Bulunamayanlar.join(QLatin1Char('\n')));
    } catch (const PuantajDosyasi::THata &e) {
        throw CliFailure(e.Mesaj);
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("Puantaj aktarılamadı; hiçbir şey değiştirilmedi: %1").arg(e.Message));
    }
}

// A catalogue row for the stored selection, written in the form the file's
// extension names.
void cmdReport(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    // CliRaporYazicisi picks a writer from the output file's extension; an empty writer sends the
    // report to the PDF path below.
    const TCliRaporYazici yazici = CliRaporYazicisi(a.Out);
    TListeler l(module,
                ProgramListeAyarlari(&ParamSetGetir(), LoadRanges(module.DBYearDir), ProgramSettings.AllReports));
    // --field and --title override the list's field and title only when given.
    if (!a.Field.isEmpty()) l.FieldAdi = a.Field;
    if (!a.Title.isEmpty()) l.ListeAdi = a.Title;
    // Rows that name a kind of operation print it; the others print the
    // stored selection's kind.
    const bool tamam = l.SatirHazirla(a.Row, true);
    // If the row cannot be prepared, the list's own error is shown, or a generic message when it
    // gave none.
    if (!tamam) throw CliFailure(l.Hata.isEmpty() ? QStringLiteral("Rapor hazırlanamadı.") : l.Hata);
    QString hata;
    if (yazici) {
        if (!yazici(l.Sablon, l.Veri, a.Out, hata)) throw CliFailure(hata);
        out << QStringLiteral("%1: %2 satır -> %3\n").arg(l.RaporAdi).arg(l.Veri.table1.SatirSayisi()).arg(a.Out);
        return;
    }
    TDizgiSonucu sonuc;
    // PDF output also reports the page count from the layout result.
    if (!RaporuPdfYaz(l.Sablon, l.Veri, a.Out, hata, &sonuc)) throw CliFailure(hata);
    out << QStringLiteral("%1: %2 satır, %3 sayfa -> %4\n")
               .arg(l.RaporAdi)
               .arg(l.Veri.table1.SatirSayisi())
               .arg(sonuc.sayfaSayisi)
               .arg(a.Out);
}

}  // namespace

int RunCli(const QStringList &args, QTextStream &in, QTextStream &out, QTextStream &err) {
    TCliArgs a;
    try {
        // Parsing errors are CliUsageError and end with status 2 and the usage text.
        a = ParseCliArgs(args);
        if (a.Help) {
            out << CliUsage();
            return 0;
        }
        // master-password needs no institution, date or login; it only sets the program home,
        // absolute when --home is given.
        if (a.Command == QLatin1String("master-password")) {
            ProgramHome::Initialize(a.Home.isEmpty() ? QString() : QDir(a.Home).absolutePath());
            cmdMasterPassword(in, out);
            out.flush();
            return 0;
        }
        const QString institution = CheckInstitutionName(a.Institution);
        // Bad input is refused before any database is touched.
        QStringList tables;
        // Table names and input files are checked first, so a mistyped command fails without
        // creating a folder or touching a database.
        if (a.Command == QLatin1String("export") || a.Command == QLatin1String("import"))
            tables = canonicalTables(a.Positional);
        if (a.Command == QLatin1String("import") && !QFileInfo(a.From).isFile())
            throw CliFailure(QStringLiteral("Dosya bulunamadı: %1").arg(a.From));
        if (a.Command == QLatin1String("defaults")) {
            // Called only to reject an unknown kind early; cmdDefaults resolves it again.
            varsayilanTuru(a.Positional[1]);
            if (a.Positional[0] == QLatin1String("import") && !QFileInfo(a.Positional[2]).isFile())
                throw CliFailure(QStringLiteral("Dosya bulunamadı: %1").arg(a.Positional[2]));
        }
        if (a.Command == QLatin1String("timesheet") && a.Positional.first() == QLatin1String("import") &&
            !QFileInfo(a.Positional.at(1)).isFile())
            throw CliFailure(QStringLiteral("Dosya bulunamadı: %1").arg(a.Positional.at(1)));
        if (a.Command == QLatin1String("params-import") && !QFileInfo(a.Positional.first()).isFile())
            throw CliFailure(QStringLiteral("Parametre dosyası bulunamadı: %1").arg(a.Positional.first()));
        if (!a.Home.isEmpty()) {
            const QString home = QDir(a.Home).absolutePath();
            // A missing --home folder is created; failing to create it stops the run.
            if (!QDir().mkpath(home)) throw CliFailure(QStringLiteral("Program klasörü oluşturulamadı: %1").arg(home));
            ProgramHome::Initialize(home);
        } else {
            ProgramHome::Initialize();
        }
        // Login is checked after the home is set and before any database is opened, reading from
        // the same input stream as master-password.
        RequireLogin(in);
        // The program's formats, as the main window reads them at start.
        Globals::SetFormatDefaults();
        ProgramSettings.Load(TProgramSettings::FileName());
        std::unique_ptr<TEdbModule> module;
        try {
            module = std::make_unique<TEdbModule>(Globals::ProgDir);
        } catch (const EdbError &e) {
            throw CliFailure(QStringLiteral("Veritabanı ayarları uygulanamadı: %1").arg(e.Message));
        }
        // The parameter hook reaches the year's parameters through this module.
        InstitutionChoice::LoadParameters = [&module] { ParamLoadForYear(*module); };
        // --create lets a listed but missing or damaged database be recreated empty while the
        // institution is prepared.
        module->RecreateDamaged = a.Create;
        PrepareInstitution(*module, institution, a.Date);

        const QString &cmd = a.Command;
        // Commands that make a file or a list from the year's rows read one
        // state of it; pay and cash also store what they made, so they hold
        // the year as a run does.
        std::optional<TYilKilidi> kilit;
        std::optional<TTutarliOkuma> okuma;
        if (cmd == QLatin1String("pay") || cmd == QLatin1String("cash"))
            kilit.emplace(*module, cmd == QLatin1String("pay") ? QStringLiteral("Ödeme listesi")
                                                               : QStringLiteral("Nakit bilgileri"));
        static const QStringList okuyanlar{QStringLiteral("export"),  QStringLiteral("report"),
                                           QStringLiteral("cash"),    QStringLiteral("pay"),
                                           QStringLiteral("declare"), QStringLiteral("check"),
                                           QStringLiteral("compare"), QStringLiteral("year-totals")};
        // payslips reads one consistent state like the listed commands; pay and cash get both the
        // lock and the consistent read.
        if (okuyanlar.contains(cmd) || cmd == QLatin1String("payslips")) okuma.emplace(module->DBYearDir);
        if (cmd == QLatin1String("open")) {
            // "open" does nothing beyond preparation and confirms the institution, year and date.
            out << QStringLiteral("%1 / %2 hazır (%3)\n")
                       .arg(Globals::DataName, Globals::YearName, a.Date.toString(QStringLiteral("dd.MM.yyyy")));
        } else if (cmd == QLatin1String("export")) {
            cmdExport(a, tables, *module, out);
        } else if (cmd == QLatin1String("import")) {
            cmdImport(a, tables, *module, out, err);
        } else if (cmd == QLatin1String("select")) {
            cmdSelect(a, *module, out);
        } else if (cmd == QLatin1String("params-import")) {
            cmdParamsImport(a, *module, out);
        } else if (cmd == QLatin1String("params-export")) {
            cmdParamsExport(a, *module, out);
        } else if (cmd == QLatin1String("settings")) {
            cmdSettings(out);
        } else if (cmd == QLatin1String("calc")) {
            cmdCalc(a, *module, out);
        } else if (cmd == QLatin1String("year-end")) {
            cmdYearEnd(a, *module, out);
        } else if (cmd == QLatin1String("renumber")) {
            cmdRenumber(a, *module, out);
        } else if (cmd == QLatin1String("defaults")) {
            cmdDefaults(a, *module, out);
        } else if (cmd == QLatin1String("timesheet")) {
            cmdTimesheet(a, *module, out, err);
        } else if (cmd == QLatin1String("report")) {
            cmdReport(a, *module, out);
        } else if (cmd == QLatin1String("cash")) {
            CmdCash(a, *module, out);
        } else if (cmd == QLatin1String("pay")) {
            CliOdeme(a, *module, out);
        } else if (cmd == QLatin1String("payslips")) {
            CliPusula(a, *module, out);
        } else if (cmd == QLatin1String("declare")) {
            cmdDeclare(a, *module, out);
        } else if (cmd == QLatin1String("check") || cmd == QLatin1String("compare") ||
                   cmd == QLatin1String("year-totals")) {
            // check, compare and year-totals return their own exit status instead of 0.
            const int durum = CliDenetimKomutu(a, *module, out);
            out.flush();
            return durum;
        } else if (cmd == QLatin1String("log") || cmd == QLatin1String("undo")) {
            CliGunluk(a, *module, out);
        }
        out.flush();
        return 0;
    } catch (const CliUsageError &e) {
        // Normal output is flushed before the error text, so the two streams appear in order.
        // Usage errors are followed by a blank line and the usage text.
        out.flush();
        err << QStringLiteral("velkora-cli: ") << e.Message << "\n\n" << CliUsage();
        err.flush();
        return 2;
    } catch (const CliFailure &e) {
        out.flush();
        err << QStringLiteral("velkora-cli: ") << e.Message << '\n';
        err.flush();
        return 1;
    } catch (const EdbError &e) {
        out.flush();
        err << QStringLiteral("velkora-cli: veritabanı hatası: ") << e.Message << '\n';
        err.flush();
        return 1;
    } catch (const std::exception &e) {
        out.flush();
        err << QStringLiteral("velkora-cli: hata: ") << QString::fromUtf8(e.what()) << '\n';
        err.flush();
        return 1;
    }
}
