#pragma once

#include <QDialog>
#include <QString>
#include <kainjow/mustache.hpp>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTimer;

namespace printing {

// The designer of one template: its HTML source beside a live preview filled with the sheet's real data
// sets. "Speichern" writes the template into the user's folder, atomically and only when it can be
// filled, where it takes precedence over the installed one; a template that does not exist yet opens
// empty and is created by saving.
class TemplateEditor : public QDialog {
    Q_OBJECT
public:
    TemplateEditor(const QString& base, const QString& path, std::shared_ptr<const kainjow::mustache::data> context,
                   const QString& label, QWidget* parent = nullptr);

    // Fills the preview from the source now (it otherwise follows the typing after a short pause).
    void refreshPreview();
    // Writes the source to the template file; false with the German message shown in the editor.
    bool save();

    QPlainTextEdit* Source;
    QTextBrowser* Preview;
    QLabel* Status;
    QPushButton* SaveButton;
    QPushButton* CloseButton;

    // Closing with unsaved edits asks whether to save them, keep editing, or drop them.
    void done(int result) override;

private:
    // The sheet's data sets; none for a template opened without them.
    const kainjow::mustache::data& data() const;
    QString m_base;
    // The file shown: the one read, and after saving the user's copy.
    QString m_path;
    QLabel* m_pathLabel;
    std::shared_ptr<const kainjow::mustache::data> m_context;
    QTimer* m_typing;
};

} // namespace printing
