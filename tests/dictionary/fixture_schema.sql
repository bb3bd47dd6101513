-- An application's tables with the shapes of foreign key the dictionary views must show: a
-- key to the table itself, a composite key declared in an order other than its table's
-- columns, two keys between the same two tables, and tables whose names hold an apostrophe and
-- mixed letter case. Names are in ANSI double quotes on every engine.
CREATE TABLE clientes (
  id INTEGER NOT NULL PRIMARY KEY,
  nombre VARCHAR(40)
);
CREATE TABLE "ClientesVIP" (
  id INTEGER NOT NULL PRIMARY KEY,
  cliente_id INTEGER NOT NULL REFERENCES clientes (id)
);
CREATE TABLE "O'Brien" (
  id INTEGER NOT NULL PRIMARY KEY,
  vip INTEGER REFERENCES "ClientesVIP" (id)
);
CREATE TABLE pedidos (
  empresa INTEGER NOT NULL,
  numero INTEGER NOT NULL,
  cliente_fac INTEGER NOT NULL,
  cliente_env INTEGER,
  PRIMARY KEY (empresa, numero),
  CONSTRAINT pedidos_facturacion FOREIGN KEY (cliente_fac) REFERENCES clientes (id),
  CONSTRAINT pedidos_envio FOREIGN KEY (cliente_env) REFERENCES clientes (id)
);
CREATE TABLE lineas (
  linea INTEGER NOT NULL,
  numero INTEGER NOT NULL,
  empresa INTEGER NOT NULL,
  obrien INTEGER,
  PRIMARY KEY (empresa, numero, linea),
  FOREIGN KEY (empresa, numero) REFERENCES pedidos (empresa, numero),
  FOREIGN KEY (obrien) REFERENCES "O'Brien" (id)
);
CREATE TABLE empleados (
  id INTEGER NOT NULL PRIMARY KEY,
  jefe INTEGER REFERENCES empleados (id)
);
