"""scripts/gen-reference on a small table and header: what the reference says of exports the
header declares, shares a comment or a group note between, numbers otherwise, or does not
declare."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "gen-reference")

TABLE = """// ---- pens (1-3) ----
FENPLOT_EXPORT(VZPEN, 1)
FENPLOT_EXPORT(VZPEN3, 2)
FENPLOT_EXPORT(VZFILL, 3)
FENPLOT_EXPORT(VZLATER, 4)
// ---- end pens ----
"""

HEADER = """#include <stdint.h>
/* ---- error codes ----
   1          "Not enough memory on heap"
   20800 + n  scientific plots
   ---- end error codes ---- */

/* ---- pens (1-3) ---- */

/* Pens work on the current graph; 20899 when there is none. */

/* Sets the pen; 20801 without room. */
int16_t VZPEN(VZGRAPH graph, int16_t style,
              int16_t width); /* 1 */
void VZPEN3(VZGRAPH graph); /* 2 */
void VZFILL(VZGRAPH graph); /* 9: fills, code 1 when the heap is short */
/* ---- end pens ---- */
"""


class Reference(unittest.TestCase):
    def test_small_table(self):
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "table.def")
            include = os.path.join(folder, "include")
            os.mkdir(include)
            with open(table, "w") as file:
                file.write(TABLE)
            with open(os.path.join(include, "fenplot.h"), "w") as file:
                file.write(HEADER)
            out = os.path.join(folder, "docs", "reference.md")
            subprocess.run([sys.executable, SCRIPT, table, include, out], check=True)
            with open(out) as file:
                text = file.read()

        def entry(name):
            start = text.index(f"### `{name}`")
            end = text.find("### ", start + 1)
            return text[start:end if end > 0 else None]

        self.assertIn('| 20800 + n | scientific plots |', text)
        self.assertIn('| 1 | "Not enough memory on heap" |', text)
        # The note over the group comes before its first export and lends it its codes.
        self.assertLess(text.index("Pens work on the current graph"), text.index("### `VZPEN`"))
        pen = entry("VZPEN")
        self.assertIn("int16_t VZPEN(VZGRAPH graph, int16_t style, int16_t width);", pen)
        self.assertIn("`width` (`int16_t`). Result: `int16_t`.", pen)
        self.assertIn("Errors: 20801; those of its group: 20899.", pen)
        self.assertIn("Described together with `VZPEN`", entry("VZPEN3"))
        fill = entry("VZFILL")
        self.assertNotIn("Sets the pen", fill)
        self.assertIn("Errors: 1; those of its group: 20899.", fill)
        self.assertIn("the header gives number 9", fill)
        self.assertIn("Not declared in `include/fenplot.h`.", entry("VZLATER"))
        self.assertIn("| 4 | [`VZLATER`](#vzlater-4) | `(not declared)` |", text)


if __name__ == "__main__":
    unittest.main()
