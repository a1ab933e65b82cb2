#include "cli/CliCommands.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "cli/CliArgs.h"
#include "cli/CliPrepare.h"
#include "components/Globals.h"
#include "records/ListeSorLogic.h"
#include "shell/DataTransfer.h"
#include "shell/ProgramSettings.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {

QStringList canonicalTables(const QStringList &names) {
    QStringList tables;
    for (const QString &n : names) {
        const QString t = DataTransfer::CanonicalTable(n);
        if (t.isEmpty()) throw CliUsageError(QStringLiteral("Bilinmeyen tablo: %1").arg(n));
        if (!tables.contains(t)) tables << t;
    }
    return tables;
}

void cmdExport(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    const QString dir = a.Dir.isEmpty() ? Globals::ProgDir : QDir(a.Dir).absolutePath() + QLatin1Char('/');
    if (!QFileInfo(dir).isDir()) throw CliFailure(QStringLiteral("Klasör bulunamadı: %1").arg(dir));
    const DataTransfer::TReport report =
        DataTransfer::ExportTables(module, canonicalTables(a.Positional), dir, Globals::DataName,
                                   DataTransfer::ProgramFormat());
    for (const DataTransfer::TOutcome &o : report.Tables)
        if (o.State == DataTransfer::TOutcome::Done) out << o.Text() << QStringLiteral(" -> ") << o.File << '\n';
    if (!report.Ok())
        throw CliFailure(QStringLiteral("Dışa aktarma başarısız:\n") + report.Failures().join(QLatin1Char('\n')));
}

void cmdImport(const TCliArgs &a, TEdbModule &module, QTextStream &out, QTextStream &err) {
    const QStringList tables = canonicalTables(a.Positional);
    const QFileInfo from(a.From);
    if (!from.isFile()) throw CliFailure(QStringLiteral("Dosya bulunamadı: %1").arg(a.From));
    DataTransfer::TImportOptions options;
    options.RequireFiles = true;
    const DataTransfer::TReport report =
        DataTransfer::ImportTables(module, tables, DataTransfer::TImportSource::FromFile(from.absoluteFilePath()),
                                   DataTransfer::ProgramFormat(), options);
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
    TListeSorLogic logic(module.DBYearDir);
    logic.IlkKayitNo = a.First;
    logic.SonKayitNo = a.Last;
    logic.IndexNo = a.Order;
    logic.ListeTipi = a.Trial ? TListeSorLogic::ListeDeneme : TListeSorLogic::ListeKalici;
    logic.IslemTipi = quint8(a.Kind);
    logic.KadroTipi = quint8(a.Post);
    logic.SigortaTipi = quint8(a.Insurance);
    logic.EskiListeyiOku = false;
    try {
        logic.DataViewLoad();
        logic.Confirm();
        // A later run of the tool starts from the stored selection; a trial
        // list never reaches Ranges.
        SaveRanges();
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("Liste kaydedilemedi: %1").arg(e.Message));
    }
    out << QStringLiteral("%1: %2 kişi listelendi, %3 kişi seçildi (%4, %5 - %6)\n")
               .arg(TListeSorLogic::ListeTablosu(logic.ListeTipi))
               .arg(logic.Items().size())
               .arg(logic.SelectedCount())
               .arg(TListeSorLogic::IslemAdi(logic.IslemTipi))
               .arg(logic.IlkKayitNo)
               .arg(logic.SonKayitNo);
}

[[noreturn]] void notYet(const QString &command) {
    throw CliFailure(QStringLiteral("%1 komutu bu sürümde henüz kullanılamıyor").arg(command));
}

}  // namespace

int RunCli(const QStringList &args, QTextStream &out, QTextStream &err) {
    TCliArgs a;
    try {
        a = ParseCliArgs(args);
        if (a.Help) {
            out << CliUsage();
            return 0;
        }
        const QString institution = CheckInstitutionName(a.Institution);
        if (!a.Home.isEmpty()) {
            const QString home = QDir(a.Home).absolutePath();
            if (!QDir().mkpath(home)) throw CliFailure(QStringLiteral("Program klasörü oluşturulamadı: %1").arg(home));
            ProgramHome::Initialize(home);
        } else {
            ProgramHome::Initialize();
        }
        // The program's formats, as the main window reads them at start.
        Globals::SetFormatDefaults();
        ProgramSettings.Load(TProgramSettings::FileName());
        std::unique_ptr<TEdbModule> module;
        try {
            module = std::make_unique<TEdbModule>(Globals::ProgDir);
        } catch (const EdbError &e) {
            throw CliFailure(QStringLiteral("Veritabanı ayarları uygulanamadı: %1").arg(e.Message));
        }
        PrepareInstitution(*module, institution, a.Date);

        const QString &cmd = a.Command;
        if (cmd == QLatin1String("open")) {
            out << QStringLiteral("%1 / %2 hazır (%3)\n")
                       .arg(Globals::DataName, Globals::YearName, a.Date.toString(QStringLiteral("dd.MM.yyyy")));
        } else if (cmd == QLatin1String("export")) {
            cmdExport(a, *module, out);
        } else if (cmd == QLatin1String("import")) {
            cmdImport(a, *module, out, err);
        } else if (cmd == QLatin1String("select")) {
            cmdSelect(a, *module, out);
        } else {
            notYet(cmd);
        }
        out.flush();
        return 0;
    } catch (const CliUsageError &e) {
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
