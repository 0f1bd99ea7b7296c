-- Update blocks of the file database (DOSYADB); the format is that of
-- UpdateBlocks_Ana.sql.
[1]
-- The file database gets its stored code (SP_GEN_ID): the procedure pack that is
-- reloaded after a block ran brings it; the block makes its exception beforehand.
CREATE OR ALTER EXCEPTION SP_GEN_ID_NAME 'SP_GEN_ID: generator name is empty';
