"""What the demo dictionary says about a table, read straight from its SQLite file: the answers
the viewer's windows must show."""

import sqlite3


class Dictionary:
    def __init__(self, path):
        connection = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        connection.row_factory = sqlite3.Row
        self._connection = connection
        self.catalog = {}
        for row in connection.execute("Select * from g_filec"):
            self.catalog.setdefault(row["cod_fil"], row)

    def relations(self, table):
        """The relation rows of `table` in the order the viewer's own query returns them."""
        return self._connection.execute(
            "Select * from g_filer where cod_fil = '" + table.replace("'", "''") + "'").fetchall()

    def incoming(self, table):
        """The tables whose relations point at `table`, as the viewer's incoming view lists
        them."""
        return [row[0] for row in self._connection.execute(
            "Select cod_fil from g_filer where cod_fild = '" + table.replace("'", "''") + "'")]

    def typing_prefix(self, table):
        """The fewest first letters that select `table` in the picker's sorted list."""
        codes = sorted(self.catalog)
        for length in range(1, len(table) + 1):
            prefix = table[:length]
            if next(code for code in codes if code.startswith(prefix)) == table:
                return prefix
        return table

    def status_text(self, table, related):
        """The status bar's description of the relation between `table` and `related`."""
        def field(code, name):
            row = self.catalog.get(code)
            return (row[name] or "") if row is not None else ""

        return (field(table, "cod_bas") + "." + table + "  --> " + field(related, "cod_bas")
                + "." + related + "    --       " + field(related, "desl_fil"))

    def close(self):
        self._connection.close()
