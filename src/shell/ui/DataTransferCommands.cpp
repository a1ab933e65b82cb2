/*
 * Wraps the export and import logic of DataTransfer into the main window commands. Each command
 * asks a "Dikkat" yes/no question and lets the user pick tables through a TTableChooser. Import
 * also picks a file through a TFileChooser. The transfer then runs under a wait cursor with an
 * event-pumping progress callback, and a message built from the TReport is shown. Both choosers
 * are plain functions, so other callers can replace the check list and the file dialog.
 * ExportMessage and ImportMessage share doneSummary, which counts only Done outcomes.
 */
#include "shell/ui/DataTransferCommands.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "components/Globals.h"
#include "shell/CheckLister.h"
#include "shell/ui/AnaCommands.h"
#include "shell/ui/AnaForm.h"

namespace DataTransfer {

namespace {

// Lets the window repaint now and then during a long transfer.
TProgress pumpEvents() {
    // The counter lives in the lambda's own state, so events are processed on the 50th, 100th and
    // so on call of each returned callback.
    return [n = 0]() mutable {
        if (++n % 50 == 0) QApplication::processEvents();
    };
}

// Sets the busy cursor for a scope and restores it on exit, even when the transfer throws.
class WaitCursor {
public:
    WaitCursor() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Lets the cursor change show before the blocking work starts.
        QApplication::processEvents();
    }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Every transfer ends with a word: what was done and where, or what failed.
void showResult(QWidget *parent, bool ok, const QString &text) {
    QMessageBox box(ok ? QMessageBox::Information : QMessageBox::Warning, QStringLiteral("Dikkat"), text,
                    QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}

}  // namespace

TTableChooser CheckListerChooser(TCheckLister &lister) {
    // Holds the lister by reference, so the lister must outlive the chooser. On a cancelled
    // Execute it returns false and leaves chosen untouched.
    return [&lister](const QString &title, QStringList &chosen) {
        lister.Title = title;
        if (!lister.Execute()) return false;
        chosen = lister.Selected();
        return true;
    };
}

QString ExportQuestion() {
    return QStringLiteral("Kayıtlar, dışa \"?.csv\" dosyasına aktarılacak.\n\nDevam edecek misiniz?");
}

QString ImportQuestion() {
    return QStringLiteral(
        "Kayıtlar, \"?.csv\" dosyasından içe aktarılacak.\nVar olan kayıtlar silinecek.\n\nDevam edecek misiniz?");
}

bool AskDikkat(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Dikkat"), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Evet"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Hayır"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QString ChooseImportFile(QWidget *parent, const QString &startDir) {
    QFileDialog dlg(parent, QStringLiteral("\"csv\" Dosyası Seç"), startDir,
                    QStringLiteral("Virgüllü Data Dosyaları (*.csv);;Bütün Dosyalar (*)"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    dlg.setSizeGripEnabled(true);
    // Cancelling, or a dialog that returns no file, yields an empty string, which the import takes
    // as "stop".
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

namespace {
// "2 tablo, 315 kayıt" and one line per table of those done.
QString doneSummary(const TReport &report, QString *folder) {
    // For outcomes Done with 120 rows, Failed, and Done with 195 rows, this gives "2 tablo, 315
    // kayıt:" followed by the two done lines.
    int tables = 0, rows = 0;
    QStringList lines;
    for (const TOutcome &o : report.Tables) {
        if (o.State != TOutcome::Done) continue;
        ++tables;
        rows += o.Rows;
        lines << o.Text();
        // The folder is taken once, from the first done outcome that names a file, and shown with
        // the platform's separators.
        if (folder && folder->isEmpty() && !o.File.isEmpty())
            *folder = QDir::toNativeSeparators(QFileInfo(o.File).absolutePath());
    }
    // Empty when no table was done, which the callers read as "nothing done".
    if (tables == 0) return {};
    return QStringLiteral("%1 tablo, %2 kayıt").arg(tables).arg(rows) + QStringLiteral(":\n") +
           lines.join(QLatin1Char('\n'));
}
}  // namespace

QString ExportMessage(const TReport &report) {
    QStringList parts;
    QString folder;
    const QString done = doneSummary(report, &folder);
    if (!done.isEmpty())
        parts << QStringLiteral("Dışa aktarılan: ") + done << QStringLiteral("Dosyaların klasörü:\n") + folder;
    if (!report.Ok())
        parts << QStringLiteral("Aşağıdaki tablolar dışa aktarılamadı:\n\n") +
                     report.Failures().join(QLatin1Char('\n'));
    // Reached only when no table was done and the report has no failures.
    if (parts.isEmpty()) parts << QStringLiteral("Hiçbir tablo dışa aktarılmadı.");
    return parts.join(QStringLiteral("\n\n"));
}

QString ImportMessage(const TReport &report) {
    QStringList parts;
    if (!report.Ok()) {
        bool anyDone = false;
        for (const TOutcome &o : report.Tables) anyDone = anyDone || o.State == TOutcome::Done;
        parts << QStringLiteral("İçe aktarma hatası:\n\n") + report.Failures().join(QLatin1Char('\n'));
        // The "nothing changed" line is added only when no table was done, so a partial import
        // shows its failures without it.
        if (!anyDone) parts << QStringLiteral("Hiçbir tablo değiştirilmedi.");
    } else {
        QString folder;
        const QString done = doneSummary(report, &folder);
        if (!done.isEmpty())
            parts << QStringLiteral("İçe aktarılan: ") + done
                  << QStringLiteral("Okunan dosyaların klasörü:\n") + folder;
        else
            parts << QStringLiteral("Hiçbir tablo değiştirilmedi.");
    }
    const QStringList notes = report.Notes();
    // Notes follow in both the failure and the success case.
    if (!notes.isEmpty()) parts << notes.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}

void DataDisaAktar(QWidget *parent, TEdbModule &module, const TTableChooser &chooseTables, const TFormat &fmt) {
    if (!AskDikkat(parent, ExportQuestion())) return;
    QStringList tables;
    // Returns silently when there is no chooser, when the chooser is cancelled, or when no table
    // is ticked.
    if (!chooseTables || !chooseTables(QStringLiteral("Data Dışa Aktar"), tables) || tables.isEmpty()) return;
    TReport report;
    {
        // The scope ends before showResult, so the result box appears with the normal cursor.
        WaitCursor wait;
        report = ExportTables(module, tables, Globals::ProgDir, Globals::DataName, fmt, pumpEvents());
    }
    showResult(parent, report.Ok(), ExportMessage(report));
}

void DataIceAktar(QWidget *parent, TEdbModule &module, const TTableChooser &chooseTables, const TFormat &fmt,
                  const TFileChooser &chooseFile) {
    if (!AskDikkat(parent, ImportQuestion())) return;
    QStringList tables;
    if (!chooseTables || !chooseTables(QStringLiteral("Data İçe Aktar"), tables) || tables.isEmpty()) return;
    // The file dialog opens in the program folder; a missing chooser gives an empty name and the
    // import stops.
    const QString file = chooseFile ? chooseFile(parent, Globals::ProgDir) : QString();
    if (file.isEmpty()) return;
    TReport report;
    {
        WaitCursor wait;
        report = ImportTables(module, tables, TImportSource::FromFile(file), fmt, {}, pumpEvents());
    }
    showResult(parent, report.Ok(), ImportMessage(report));
}

void RegisterDataTransferCommands() {
    TCommandTable &t = AnaCommands();
    t.Register(QStringLiteral("DataDisaAktar"), [] {
        // Does nothing until both the main form and the module exist.
        if (AnaForm && EdbModule) DataDisaAktar(AnaForm, *EdbModule, CheckListerChooser(AnaForm->TableCheckList));
    });
    t.Register(QStringLiteral("DataIceAktar"), [] {
        if (AnaForm && EdbModule) DataIceAktar(AnaForm, *EdbModule, CheckListerChooser(AnaForm->TableCheckList));
    });
}

}  // namespace DataTransfer
