#include "platform/db/row_relay.h"
#include "recording_sink.h"

#include <gtest/gtest.h>

#include <new>
#include <set>
#include <thread>

using namespace fv;

namespace {

// Puts rows of every kind of value into a sink: texts of odd and even lengths, in Latin-1,
// beyond it and as UTF-8, NULLs, numbers and date-times, and every 1,000th row a text larger
// than a block.
void putRows(RowSink &sink, int rows) {
    sink.columns({QStringLiteral("a"), QStringLiteral("b")});
    for (int r = 0; r < rows; ++r) {
        sink.number(r);
        sink.text(QString(r % 3, u'x') + QStringLiteral("ÂNGELA ") + QString::number(r));
        sink.utf8Text(QByteArrayView(r % 2 ? "Jo\xc3\xa3o" : "\xe2\x82\xac"));
        if (r % 5 == 0)
            sink.null();
        else
            sink.dateTime(qint64(r) * 86'400'000);
        sink.text(r % 7 == 0 ? QStringLiteral("日本") : QString());
        if (r % 1000 == 999)
            sink.text(QString(100'000, QChar(u'a' + r % 26)));
        sink.endRow();
    }
}

// The recorder, noting too the threads it was called on.
class ThreadNoting final : public RowSink {
  public:
    void columns(const QStringList &names) override { calls.columns(names); }
    void null() override { record(&RowSink::null); }
    void text(QStringView value) override { record(&RowSink::text, value); }
    void utf8Text(QByteArrayView value) override { record(&RowSink::utf8Text, value); }
    void number(qint64 value) override { record(&RowSink::number, value); }
    void dateTime(qint64 ms) override { record(&RowSink::dateTime, ms); }
    void endRow() override { record(&RowSink::endRow); }

    test::Recorder calls;
    std::set<std::thread::id> threads;

  private:
    template <typename... Args>
    void record(void (RowSink::*call)(Args...), Args... args) {
        threads.insert(std::this_thread::get_id());
        (calls.*call)(args...);
    }
};

}  // namespace

// The sink takes the same values in the same order as straight from the reader, a small
// result on the reader's thread, a large one on another.
TEST(RowRelayTest, TheSinkTakesEveryValueInOrder) {
    for (const int rows : {0, 3, 20'000}) {
        test::Recorder straight;
        putRows(straight, rows);
        ThreadNoting relayed;
        RowRelay relay(relayed);
        putRows(relay, rows);
        relay.finish();
        EXPECT_EQ(relayed.calls.calls, straight.calls) << rows << " rows";
        const bool onReader = relayed.threads == std::set{std::this_thread::get_id()};
        EXPECT_EQ(onReader, rows == 3) << rows << " rows";
    }
}

// What the sink throws on its thread comes out of finish(), and the reader is not held up by
// the rows that went after it.
TEST(RowRelayTest, WhatTheSinkThrowsComesOutOfFinish) {
    class Failing final : public RowSink {
      public:
        void null() override {}
        void text(QStringView) override {}
        void number(qint64) override {}
        void dateTime(qint64) override {}
        void endRow() override {
            if (++m_rows == 5000)
                throw std::bad_alloc();
        }

      private:
        int m_rows = 0;
    } failing;
    RowRelay relay(failing);
    putRows(relay, 50'000);
    EXPECT_THROW(relay.finish(), std::bad_alloc);
}

// A reading's message names a column as the sink does, at once.
TEST(RowRelayTest, ColumnNamesAreTheSinks) {
    test::Recorder named({QStringLiteral("nom_servidor")});
    RowRelay relay(named);
    EXPECT_EQ(relay.columnName(0, QStringLiteral("NOM")), QStringLiteral("nom_servidor"));
    EXPECT_EQ(relay.columnName(1, QStringLiteral("DAT")), QStringLiteral("DAT"));
}
