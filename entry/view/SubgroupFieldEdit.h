#pragma once
// The edit control of one subgroup field on the entry form. It stands for a
// multi-line edit without a return key: the text wraps within the control's
// one, two or three rows and never takes a line break, and it holds at most
// as many characters as the field's width.
#include <QPlainTextEdit>

class CSubgroupFieldEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // First control id of the field edits; field i has id kFirstId + i.
    static constexpr int kFirstId = 10010;

    struct Style {
        int width = 0;            // pixels
        int height = 0;           // pixels
        int textLimit = 0;        // characters
        bool verticalScroll = false;
        bool clientEdge = true;   // sunken edge; a plain border otherwise
    };

    CSubgroupFieldEdit(int fieldIndex, const Style& style, const QFont& font, QWidget* parent);

    // The field index, recovered from the control id.
    int FieldIndex() const;
    int TextLimit() const { return m_TextLimit; }

    // The whole text; setting it is not held to the text limit.
    QString GetWindowText() const { return toPlainText(); }
    void SetWindowText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void HoldToLimit(int position, int added);

    int m_TextLimit = 0;
    bool m_Setting = false;
};
