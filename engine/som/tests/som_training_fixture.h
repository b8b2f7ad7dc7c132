// A name space for map-training tests: data frames built from columns,
// command lines with their result codes, and the map record of a training.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"
#include "som/training/som_workers.h"
#include "testing/kernel_host.h"

namespace ril {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;

// Tests build their input with the add_ helpers, run lines through code() and read the outcome
// back with the lookup helpers. These return null or an empty vector on a failed lookup instead of
// failing the test, so a test has to check for that where it matters.
class SomTraining : public KernelHost {
protected:
    // These settings are made through free functions and are not members of the fixture, so a
    // value changed by one test would carry over into the next unless it is reset here.
    void TearDown() override
    {
        set_som_thread_count(0);
        set_som_min_records_per_thread(0);
        set_som_block_records(0);
        set_som_worker_start_limit(-1);
        KernelHost::TearDown();
    }

    // Inserts a float (or, with as_int, int) field into a frame made on demand.
    void add_field(const std::string &frame, const std::string &name, const floats &values,
                   bool as_int = false, int usage = USAGE_DATA)
    {
        name_entry *existing = nullptr;
        // Any failed lookup is taken to mean that the frame is absent. For a frame that exists,
        // usage changes nothing in the frame but still selects the insert call below.
        if (find_entry(sys(), frame.c_str(), &existing) != 0) {
            ASSERT_EQ(0, create_frame_path(sys(), frame.c_str(), usage));
        }
        const int type = as_int ? TYPE_INT : TYPE_FLOAT;
        void *data = nullptr;
        // The buffer is handed to the insert call below and is not freed here.
        ASSERT_EQ(0, alloc_typed_vector(type, static_cast<int>(values.size()), &data));
        for (size_t i = 0; i < values.size(); i++) {
            // The cast to int drops the fraction, so 2.9 is stored as 2.
            if (as_int)
                static_cast<int32_t *>(data)[i] = static_cast<int32_t>(values[i]);
            else
                static_cast<float *>(data)[i] = values[i];
        }
        // Frames of usage 99 take members of any length.
        if (usage == USAGE_DATA) {
            ASSERT_EQ(0, insert_field(sys(), frame.c_str(), name.c_str(), type, USAGE_FIELD,
                                      static_cast<int>(values.size()), data));
        } else {
            ASSERT_EQ(0, insert_entry(sys(), (frame + "." + name).c_str(), type, USAGE_FIELD,
                                      static_cast<int>(values.size()), data));
        }
    }

    void add_strings(const std::string &frame, const std::string &name,
                     const std::vector<const char *> &texts, int usage = USAGE_VDATA)
    {
        name_entry *existing = nullptr;
        if (find_entry(sys(), frame.c_str(), &existing) != 0) {
            ASSERT_EQ(0, create_frame_path(sys(), frame.c_str(), usage));
        }
        const std::string path = frame + "." + name;
        ASSERT_EQ(0, insert_zeroed_field(sys(), nullptr, path.c_str(), TYPE_STRING, static_cast<int>(texts.size())));
        // A null text is skipped, which leaves that item as insert_zeroed_field() made it.
        for (size_t i = 0; i < texts.size(); i++) {
            if (texts[i]) {
                ASSERT_EQ(0, set_string_item(sys(), path.c_str(), static_cast<int>(i), texts[i]));
            }
        }
    }

    // A data frame of `fields` float fields "f0", "f1", ... from row-major values.
    void add_rows(const std::string &frame, int fields, const floats &rows)
    {
        // The division drops an incomplete last row, and fields must not be 0. With 240 values and
        // 3 fields there are 80 records.
        const size_t records = rows.size() / static_cast<size_t>(fields);
        // Turns rows into columns: field 1 of record 2 in a frame of 3 fields comes from rows[2 *
        // 3 + 1], which is rows[7]. The first add_field() creates the frame and the later ones add
        // to it.
        for (int j = 0; j < fields; j++) {
            floats column(records);
            for (size_t r = 0; r < records; r++)
                column[r] = rows[r * static_cast<size_t>(fields) + static_cast<size_t>(j)];
            add_field(frame, "f" + std::to_string(j), column);
        }
    }

    // Clustered data: `records` rows of `fields` values around a few centres,
    // from a fixed generator (tests compare runs with each other only).
    static floats clustered(int records, int fields, uint32_t seed = 7)
    {
        floats rows(static_cast<size_t>(records) * static_cast<size_t>(fields));
        // The lambda advances the by-value parameter seed, so every call of clustered() with the
        // same seed gives the same rows. The unsigned arithmetic may wrap. The shift leaves 24
        // bits, which a float holds exactly, and dividing by 2 to the 24th gives a value from 0 up
        // to but not including 1.
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        // Record 7 belongs to centre 2, so its field 1 gets 2 * 3 + 1 plus the random part, a
        // value between 7 and 8. Neighbouring centres are 3 apart, so within one field the
        // clusters do not overlap.
        for (int r = 0; r < records; r++) {
            const int centre = r % 5;
            for (int j = 0; j < fields; j++)
                rows[static_cast<size_t>(r) * fields + j] = static_cast<float>(centre * 3 + j % 2) + next();
        }
        return rows;
    }

    // Runs a line; the result code (the reported one for errors).
    int code(const std::string &line)
    {
        // Replaces the output of the previous line, which count_printed() reads.
        last_ = run(line);
        if (last_.result != ERR_REPORTED)
            return last_.result;
        // The real code stands only in the printed text. The first text with the phrase wins, and
        // atoi() reads the number right after it, so "-203" there gives -203. Without such a text
        // ERR_REPORTED itself is returned.
        for (const std::string &text : last_.printed) {
            const size_t at = text.find(" Returned error ");
            if (at != std::string::npos)
                return std::atoi(text.c_str() + at + std::strlen(" Returned error "));
        }
        return last_.result;
    }

    // Returns null when the lookup fails, so a test can tell a missing map from a present one.
    som_record *map(const char *path = "som_result")
    {
        som_record *record = nullptr;
        return get_som_record(sys(), path, &record) == 0 ? record : nullptr;
    }


    name_entry *entry(const std::string &path)
    {
        name_entry *e = nullptr;
        return find_entry(sys(), path.c_str(), &e) == 0 ? e : nullptr;
    }

    // Returns a copy of the values. A missing entry and an entry of another type both give an
    // empty vector, so two absent fields compare equal.
    floats float_values(const std::string &path)
    {
        name_entry *e = entry(path);
        if (!e || e->type != TYPE_FLOAT)
            return {};
        const float *v = static_cast<const float *>(e->data);
        return floats(v, v + e->count);
    }

    ints int_values(const std::string &path)
    {
        name_entry *e = entry(path);
        if (!e || e->type != TYPE_INT)
            return {};
        const int32_t *v = static_cast<const int32_t *>(e->data);
        return ints(v, v + e->count);
    }

    // Counts the texts that contain the part, not its occurrences: a text that holds it twice adds
    // 1.
    int count_printed(const std::string &part) const
    {
        int n = 0;
        for (const std::string &text : last_.printed)
            n += text.find(part) != std::string::npos;
        return n;
    }

    line_run last_;
};

}  // namespace ril
