/*
 * Moves a section's lines into and out of window controls. The control is recognised by its
 * run-time type in a fixed order: the value-list editor first, then the Qt widgets, and the events
 * of TValueFiles as the last resort. Grids hold one row per line, split by the file's Delimiter.
 * List widgets whose CheckList property is true show key=0/1 lines as check boxes, and text
 * editors hold the lines joined by line breaks. Reading needs the section to exist, and writing
 * replaces the whole section.
 */
#include "params/ui/ValFilesControls.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>

#include "params/SayiBicimi.h"
#include "params/ui/ValueListEditor.h"

void ReadValues(TValueFiles &file, const QString &section, QObject *object) {
    // A missing section leaves the control as it was; nothing is cleared.
    if (!object || !file.SectionExists(section)) return;
    QStringList lines;
    file.ReadValues(section, &lines);  // makes the section current
    if (auto *ed = qobject_cast<TValueListEditor *>(object)) {
        ed->SetStrings(lines);
    } else if (auto *grid = qobject_cast<QTableWidget *>(object)) {
        grid->clearContents();
        grid->setColumnCount(1);
        // An empty section still leaves one empty row, which WriteValues recognises and writes
        // back as no lines.
        grid->setRowCount(std::max<int>(1, static_cast<int>(lines.size())));
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList fields = file.SplitFields(lines.at(r));
            // The grid widens to its longest row, and shorter rows leave their later cells empty.
            if (fields.size() > grid->columnCount()) grid->setColumnCount(static_cast<int>(fields.size()));
            for (int c = 0; c < fields.size(); ++c) grid->setItem(r, c, new QTableWidgetItem(fields.at(c)));
        }
    } else if (auto *lw = qobject_cast<QListWidget *>(object)) {
        lw->clear();
        // When the CheckList property is set, each key becomes a check box that is checked when
        // its value is a non-zero whole number: "Night=1" is checked and "Night=yes" is not.
        const bool checks = lw->property("CheckList").toBool();
        for (const QString &l : lines) {
            if (!checks) {
                lw->addItem(l);
                continue;
            }
            auto *it = new QListWidgetItem(TValueFiles::KeyName(l), lw);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            qint64 v = 0;
            const bool on = ProgStrToInt(TValueFiles::KeyValue(l), v) && v != 0;
            it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    } else if (auto *cb = qobject_cast<QComboBox *>(object)) {
        cb->clear();
        cb->addItems(lines);
    } else if (auto *pt = qobject_cast<QPlainTextEdit *>(object)) {
        pt->setPlainText(lines.join(QLatin1Char('\n')));
    } else if (auto *te = qobject_cast<QTextEdit *>(object)) {
        te->setPlainText(lines.join(QLatin1Char('\n')));
    } else if (file.OnReadValues) {
        file.OnReadValues(file, lines, object);
    }
}

void WriteValues(TValueFiles &file, const QString &section, QObject *object) {
    if (!object) return;
    QStringList lines;
    if (auto *ed = qobject_cast<TValueListEditor *>(object)) {
        lines = ed->Strings();
    } else if (auto *grid = qobject_cast<QTableWidget *>(object)) {
        // A single empty cell stands for an empty section, so reading and then writing an empty
        // section adds no blank line.
        const bool singleEmpty = grid->rowCount() == 1 && grid->columnCount() == 1 &&
                                 (!grid->item(0, 0) || grid->item(0, 0)->text().isEmpty());
        if (!singleEmpty) {
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList fields;
                for (int c = 0; c < grid->columnCount(); ++c)
                    fields << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
                // Every column is written, empty cells included: a row of a and an empty cell
                // becomes "a;" with the default delimiter.
                lines << file.JoinFields(fields);
            }
        }
    } else if (auto *lw = qobject_cast<QListWidget *>(object)) {
        const bool checks = lw->property("CheckList").toBool();
        for (int r = 0; r < lw->count(); ++r) {
            const QListWidgetItem *it = lw->item(r);
            // Checked items write "=1" and others "=0", which ReadValues reads back as the same
            // states.
            lines << (checks
                          ? it->text() + (it->checkState() == Qt::Checked ? QStringLiteral("=1") : QStringLiteral("=0"))
                          : it->text());
        }
    } else if (auto *cb = qobject_cast<QComboBox *>(object)) {
        for (int r = 0; r < cb->count(); ++r) lines << cb->itemText(r);
    } else if (auto *pt = qobject_cast<QPlainTextEdit *>(object)) {
        // Text is split at CR LF, CR or LF, and a final break adds no line.
        lines = TValueFiles::SplitLines(pt->toPlainText());
    } else if (auto *te = qobject_cast<QTextEdit *>(object)) {
        lines = TValueFiles::SplitLines(te->toPlainText());
    } else {
        // Unknown controls are left to OnWriteValues, and the section is not replaced here.
        if (file.OnWriteValues) file.OnWriteValues(file, section, object);
        return;
    }
    file.WriteSection(section, lines);
}
