/*
 * Puts one DataView behind the operations that screen scripts call, and ties its retrievals and
 * events to the host. retrieve() passes the script's values to the view, and failures go to the
 * host's dbError under the name window.control. Row focus changes and double clicks go through the
 * context's events() to the screen's script. A DataWindowChild borrows a child view from its
 * control and compares generation numbers on access, so one bound before DataObject() replaced the
 * view is refused.
 */
#include "platform/host/u_dwi.h"

#include "platform/dataview/model/dataview.h"
#include "platform/host/access_errors.h"
#include "platform/host/host_context.h"

#include <array>
#include <utility>

namespace fv {

Value scriptValue(qint64 n) {
    return Value::integer(n);
}

// The test is isNull, not isEmpty: an empty text stays a text.
Value scriptValue(const QString &s) {
    return s.isNull() ? Value() : Value::string(s);
}

Value scriptValue(const QDateTime &dt) {
    return dt.isValid() ? Value::dateTime(dt) : Value();
}

// A child bound at generation 2 stops being valid once DataObject() raises the control to 3. The
// control counts from 1 and a child starts at 0, so an unbound child does not match either.
bool DataWindowChild::isValid() const {
    const std::shared_ptr<u_dwi> control = m_control.lock();
    return control && m_view && control->m_generation == m_generation;
}

DataView &DataWindowChild::get() const {
    if (!isValid())
        throw NullObjectError(m_name);
    return *m_view;
}

int DataWindowChild::SetTransObject(Transaction &transaction) {
    get().setTransObject(&transaction);
    return 1;
}

long DataWindowChild::retrieve(const QList<Value> &values) {
    // get() comes first because it throws when the control is gone; the lock() below relies on
    // that.
    DataView &view = get();
    const long rows = view.retrieve(values);
    m_control.lock()->reportDbErrors(view, rows);
    return rows;
}

long DataWindowChild::InsertRow(long row) {
    return get().insertRow(row);
}

long DataWindowChild::RowCount() const {
    return get().rowCount();
}

ObjectText &ObjectText::operator=(const QString &text) {
    m_control.model().setObjectText(m_name, text);
    return *this;
}

ObjectText::operator QString() const {
    return m_control.model().objectText(m_name);
}

u_dwi::u_dwi(HostContext &context, QString window, QString name)
    : m_context(context),
      m_window(std::move(window)),
      m_name(std::move(name)),
      m_view(std::make_unique<DataView>(context.views())) {
    m_view->setToday(context.services().Today());
    connect(m_view.get(), &DataView::rowFocusChanged, this,
            [this](long row) { fireRowFocusChanged(row); });
}

u_dwi::~u_dwi() = default;

void u_dwi::DataObject(const QString &viewName) {
    m_view->setDataObject(viewName);
    // The count goes up with the new view, which makes children bound earlier stale. The address
    // texts come last because they are written into the new view's objects.
    ++m_generation;
    fillOrganisationTexts();
}

QString u_dwi::DataObject() const {
    return m_view->dataObject();
}

void u_dwi::fillOrganisationTexts() {
    const OrganisationAddress &address = m_context.settings().organisation;
    const std::array<std::pair<QString, QString>, 5> texts{{
        {QStringLiteral("t_org_endereco"), address.endereco},
        {QStringLiteral("t_org_bairro"), address.bairro},
        {QStringLiteral("t_org_municipio"), address.municipio},
        {QStringLiteral("t_org_cep"), address.cep},
        {QStringLiteral("t_org_telefone"), address.telefone},
    }};
    // An address text left empty in the settings keeps the view's own text.
    for (const auto &[objectName, text] : texts) {
        // A view without the object, or with another kind of object under that name, is left as it
        // is.
        const CompiledObject *object = m_view->view()->object(objectName);
        if (!text.isEmpty() && object && object->def->type == ViewObject::Type::Text)
            m_view->setObjectText(objectName, text);
    }
}

int u_dwi::SetTransObject(Transaction &transaction) {
    m_view->setTransObject(&transaction);
    return 1;
}

long u_dwi::retrieve(const QList<Value> &values) {
    // The date is taken again at each retrieval, so a control kept open past midnight does not go
    // on with the date of its creation.
    m_view->setToday(m_context.services().Today());
    const long rows = m_view->retrieve(values);
    reportDbErrors(*m_view, rows);
    return rows;
}

bool u_dwi::lookupsFailed() const {
    return !m_view->childErrors().isEmpty();
}

// The two reports are independent: a retrieval that returned 12 rows can still report a child's
// error.
void u_dwi::reportDbErrors(const DataView &view, long rows) const {
    const QString where = m_window + QLatin1Char('.') + m_name;
    if (rows < 0)
        m_context.services().dbError(where, view.lastError());
    for (const QString &error : view.childErrors())
        m_context.services().dbError(where, error);
}

int u_dwi::GetChild(const QString &column, DataWindowChild &child) {
    DataView *view = m_view->getChild(column);
    if (!view)
        return -1;
    // weak_from_this() is empty unless a shared_ptr owns the control, and the child would then
    // never be valid. Controls from createControl() meet this, as it uses make_shared.
    child.m_control = weak_from_this();
    child.m_generation = m_generation;
    child.m_view = view;
    return 1;
}

long u_dwi::GetRow() const {
    return m_view->getRow();
}

long u_dwi::RowCount() const {
    return m_view->rowCount();
}

QString u_dwi::GetItemString(long row, const QString &column) const {
    return m_view->getItemString(row, column);
}

QDateTime u_dwi::GetItemDateTime(long row, const QString &column) const {
    return m_view->getItemDateTime(row, column);
}

int u_dwi::SelectRow(long row, bool flag) {
    m_view->selectRow(row, flag);
    return 1;
}

int u_dwi::SetRedraw(bool flag) {
    m_view->setRedraw(flag);
    return 1;
}

int u_dwi::Print(bool showCancelDialog) {
    return m_context.services().Print(*m_view, showCancelDialog);
}

long u_dwi::fireRowFocusChanged(long currentrow) {
    // The event is fired even when the screen has no script; the check inside keeps an empty
    // std::function from being called, which would throw.
    return m_context.events().fire(m_window + QLatin1Char('.') + m_name,
                                   QStringLiteral("rowfocuschanged"), [&] {
                                       if (rowfocuschangedScript)
                                           rowfocuschangedScript(currentrow);
                                   });
}

long u_dwi::fireDoubleClicked(int xpos, int ypos, long row, const QString &dwo) {
    if (row > 0)
        m_view->setRow(row);
    return m_context.events().fire(m_window + QLatin1Char('.') + m_name,
                                   QStringLiteral("doubleclicked"), [&] {
                                       if (doubleclickedScript)
                                           doubleclickedScript(xpos, ypos, row, dwo);
                                   });
}

}  // namespace fv
