#pragma once
// The fields of a preference page bound to its controls by id, exchanged in
// the order they were bound: loading shows every field, storing takes them
// one by one and stops at the first refusal, which has been shown and has
// the focus, as the framework's data exchange does.
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

class PageBindings {
public:
    explicit PageBindings(QWidget* page) : m_page(page) {}

    // An edit of at most `limit` characters.
    void Text(int id, QString& field, int limit);
    // The same, taking digits only.
    void Digits(int id, QString& field, int limit);
    // An edit whose text is checked by `take`, which refuses it or returns
    // the value to store.
    using TakeFunction = std::function<std::optional<QString>(QLineEdit*)>;
    void Checked(int id, QString& field, int limit, TakeFunction take);
    // A whole number of at most `limit` characters within minimum..maximum.
    void Number(int id, int& field, int limit, int minimum, int maximum);
    // A multi-line edit of at most `limit` characters.
    void MultiLine(int id, QString& field, int limit);
    void Flag(int id, int& field);
    // Radio buttons first .. first + count - 1.
    void Radio(int first, int count, int& field);
    // A combo box by the index of its item, or by its text.
    void Index(int id, int& field);
    void String(int id, QString& field);

    void Load() const;
    bool Store() const;

private:
    struct Binding {
        std::function<void()> load;
        std::function<bool()> store;
    };

    QWidget* m_page;
    std::vector<Binding> m_bindings;
};
