#pragma once
// The main window's "Data Dışa Aktar" and "Data İçe Aktar" commands: the
// question, the table check list, the file dialog and the result messages
// around the logic of DataTransfer.h.
#include <QString>
#include <QStringList>
#include <functional>

#include "shell/DataTransfer.h"

class QWidget;
class TCheckLister;

namespace DataTransfer {

// Shows the table check list with a title; true with the ticked tables, in
// list order, when confirmed.
using TTableChooser = std::function<bool(const QString &title, QStringList &chosen)>;
// Shows the file-open dialog; empty when cancelled.
using TFileChooser = std::function<QString(QWidget *parent, const QString &startDir)>;

// The main window's table check list as the chooser: sets its title, runs
// it and hands back its Selected.
TTableChooser CheckListerChooser(TCheckLister &lister);

QString ExportQuestion();  // texts of the two questions, with line breaks
QString ImportQuestion();
// "\"csv\" Dosyası Seç" with the filters of the import.
QString ChooseImportFile(QWidget *parent, const QString &startDir);

// Yes/No question titled "Dikkat".
bool AskDikkat(QWidget *parent, const QString &text);

// The two commands. Failures are shown in one message naming each table
// (and line) that failed.
void DataDisaAktar(QWidget *parent, TEdbModule &module, const TTableChooser &chooseTables,
                   const TFormat &fmt = ProgramFormat());
void DataIceAktar(QWidget *parent, TEdbModule &module, const TTableChooser &chooseTables,
                  const TFormat &fmt = ProgramFormat(), const TFileChooser &chooseFile = ChooseImportFile);

// Puts the two commands ("DataDisaAktar", "DataIceAktar") into the main
// window's command table; they use its table check list.
void RegisterDataTransferCommands();

// Texts of a report for the clerk: tables and rows done, the folder of the
// files, and what failed or was left alone.
QString ExportMessage(const TReport &report);
QString ImportMessage(const TReport &report);

}  // namespace DataTransfer
