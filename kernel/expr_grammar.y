/* The C-expression grammar of the command language. An LALR(1) parser
   over the lexer's tokens; every semantic value is a value record, and the
   actions are the evaluator's operations (expr_ops.h). The parse stacks
   hold 20 entries; deeper nesting is "yacc stack overflow". */

%code top {
#include "kernel/arith.h"
#include "kernel/error.h"
#include "kernel/expr_ops.h"
#include "kernel/value.h"
}

%code requires {
#include "kernel/value.h"
struct ExprParse;
}

%code {
#define YYINITDEPTH 20
#define YYMAXDEPTH 20
// The stacks never grow: a full stack ends the parse.
#define yyoverflow(...) ReportError("yacc stack overflow")
int yylex(YYSTYPE* value, ExprParse& parse);
void yyerror(ExprParse& parse, const char* message);
}

%define api.pure full
%define api.value.type {Se}
%define api.token.prefix {EX_}
%define parse.error simple
%parse-param {ExprParse& parse}
%lex-param {ExprParse& parse}

%token NOT 258 HASH 260 MOD 262 AMP 263 LPAREN 265 RPAREN 266 STAR 267
%token PLUS 268 COMMA 269 MINUS 270 DOT 271 COLON 273 LT 275 ASSIGN 276
%token GT 277 QUEST 278 LBRACK 280 RBRACK 282 CARET 283 BAR 286 TILDE 288
%token ADD_ASSIGN 289 SUB_ASSIGN 290 MUL_ASSIGN 291 DIV_ASSIGN 292
%token MOD_ASSIGN 293 XOR_ASSIGN 294 AND_ASSIGN 295 OR_ASSIGN 296
%token SHL_ASSIGN 297 SHR_ASSIGN 298 ANDAND 299 OROR 300 LE 301 GE 302
%token EQ 303 NE 304 SHL 305 SHR 306 ARROW 307 DIV 308
%token NUMBER 309 NAME 310 STRING 311 CHAR 312 FLOAT 313 SIZEOF 316
%token IN 317 ARG 318 INC 319 DEC 320 UNSIGNED 322 CHAR_KW 323 SHORT 324
%token INT 325 LONG 326 FLOAT_KW 327 DOUBLE 328 STRUCT 329 UNION 330
%token ENUM 331 SPACE 339
/* Type words the lexer gives as names; the token feed tells them apart. */
%token VOID 340 SIGNED 341

%right ASSIGN ADD_ASSIGN SUB_ASSIGN MUL_ASSIGN DIV_ASSIGN MOD_ASSIGN
       XOR_ASSIGN AND_ASSIGN OR_ASSIGN SHL_ASSIGN SHR_ASSIGN
%right QUEST COLON
%left OROR
%left ANDAND
%left BAR
%left CARET
%left AMP
%left EQ NE
%left LT GT LE GE
%left SHL SHR
%left PLUS MINUS
%left STAR DIV MOD

%start line

%%

line
  : %empty { ExResult(parse, seNil); }
  | list   { ExResult(parse, $1); }
  ;

list
  : expr
  | list COMMA expr { ExComma($$, $1, $3); }
  ;

expr
  : cast
  | expr ASSIGN expr     { ExAssign($$, $1, $3); }
  | expr ADD_ASSIGN expr { ExCompound(SeAdd, $$, $1, $3); }
  | expr SUB_ASSIGN expr { ExCompound(SeSub, $$, $1, $3); }
  | expr MUL_ASSIGN expr { ExCompound(SeMul, $$, $1, $3); }
  | expr DIV_ASSIGN expr { ExCompound(SeDiv, $$, $1, $3); }
  | expr MOD_ASSIGN expr { ExCompound(SeMod, $$, $1, $3); }
  | expr XOR_ASSIGN expr { ExCompound(SeXor, $$, $1, $3); }
  | expr AND_ASSIGN expr { ExCompound(SeAnd, $$, $1, $3); }
  | expr OR_ASSIGN expr  { ExCompound(SeOr, $$, $1, $3); }
  | expr SHL_ASSIGN expr { ExCompound(SeShl, $$, $1, $3); }
  | expr SHR_ASSIGN expr { ExCompound(SeShr, $$, $1, $3); }
  | expr QUEST { ExCondThen($$, $1); } expr COLON { ExCondElse($$, $3, $4); } expr
      { ExCondEnd($$, $3, $4, $6, $7); }
  | expr OROR { ExLogicalBegin($$, $1, true); } expr  { ExLogicalEnd(SeLogOr, $$, $1, $3, $4); }
  | expr ANDAND { ExLogicalBegin($$, $1, false); } expr { ExLogicalEnd(SeLogAnd, $$, $1, $3, $4); }
  | expr BAR expr   { ExBinary(SeOr, $$, $1, $3); }
  | expr CARET expr { ExBinary(SeXor, $$, $1, $3); }
  | expr AMP expr   { ExBinary(SeAnd, $$, $1, $3); }
  | expr EQ expr    { ExBinary(SeEq, $$, $1, $3); }
  | expr NE expr    { ExBinary(SeNe, $$, $1, $3); }
  | expr LT expr    { ExBinary(SeLt, $$, $1, $3); }
  | expr GT expr    { ExBinary(SeGt, $$, $1, $3); }
  | expr LE expr    { ExBinary(SeLe, $$, $1, $3); }
  | expr GE expr    { ExBinary(SeGe, $$, $1, $3); }
  | expr SHL expr   { ExBinary(SeShl, $$, $1, $3); }
  | expr SHR expr   { ExBinary(SeShr, $$, $1, $3); }
  | expr PLUS expr  { ExBinary(SeAdd, $$, $1, $3); }
  | expr MINUS expr { ExBinary(SeSub, $$, $1, $3); }
  | expr STAR expr  { ExBinary(SeMul, $$, $1, $3); }
  | expr DIV expr   { ExBinary(SeDiv, $$, $1, $3); }
  | expr MOD expr   { ExBinary(SeMod, $$, $1, $3); }
  ;

cast
  : unary
  | LPAREN type_name RPAREN cast { ExCast($$, $2, $4); }
  ;

unary
  : postfix
  | AMP cast   { ExAddr($$, $2); }
  | STAR cast  { ExDeref($$, $2); }
  | PLUS cast  { ExPlus($$, $2); }
  | MINUS cast { ExNeg($$, $2); }
  | NOT cast   { SeNot($$, $2); }
  | TILDE cast { SeCompl($$, $2); }
  | INC unary  { ExIncrement($$, $2, 1, false); }
  | DEC unary  { ExIncrement($$, $2, -1, false); }
  | SIZEOF skip unary                      { ExSizeof($$, $3); }
  | SIZEOF skip LPAREN type_name RPAREN    { ExSizeof($$, $4); }
  | SPACE COLON cast { ExSpace($$, $1, $3); }
  ;

/* The operand of sizeof is not evaluated. */
skip
  : %empty { ExSkipBegin(); }
  ;

postfix
  : primary
  | postfix LBRACK list RBRACK { ExIndex($$, $1, $3); }
  | postfix DOT NAME           { ExMember($$, $1, $3); }
  | postfix ARROW NAME         { ExArrow($$, $1, $3); }
  | postfix INC                { ExIncrement($$, $1, 1, true); }
  | postfix DEC                { ExIncrement($$, $1, -1, true); }
  | postfix LPAREN RPAREN      { ExCall($$, $1); }
  | postfix LPAREN args RPAREN { ExCall($$, $1); }
  ;

args
  : expr
  | args COMMA expr
  ;

primary
  : NAME
  | NUMBER
  | FLOAT
  | CHAR
  | STRING
  | ARG                { ExArg($$); }
  | LPAREN list RPAREN { $$ = $2; }
  | DOT                { ExCurrentLocation($$); }
  | COLON NAME         { ExGlobalOnly($$, $2); }
  | NAME HASH NUMBER   { ExLineOfRoutine($$, $1, $3); }
  | NUMBER HASH NAME   { ExLocalOfFrame($$, $1, $3); }
  | NAME HASH NAME     { ExStaticOfModule($$, $1, $3); }
  | NAME IN NUMBER     { ExLocalOfFrame($$, $3, $1); }
  | NAME IN NAME       { ExLocalOfProc($$, $3, $1); }
  ;

/* A type: its record, with the declarator's levels pushed innermost first. */
type_name
  : type_words          { $$ = $1; }
  | type_words abs_decl { ExApplyDeclarator($$, $1, $2); }
  ;

type_words
  : type_spec
  | type_spec SPACE { ExSpaceQualifier($$, $1, $2); }
  ;

type_spec
  : int_words
  | UNSIGNED           { ExBasicType($$, btUInt); }
  | UNSIGNED int_words { ExUnsigned($$, $2); }
  | SIGNED             { ExBasicType($$, btInt); }
  | SIGNED int_words   { $$ = $2; }
  | FLOAT_KW           { ExBasicType($$, btFloat); }
  | DOUBLE             { ExBasicType($$, btDouble); }
  | LONG DOUBLE        { ExBasicType($$, btDouble); }
  | VOID               { ExBasicType($$, btNil); }
  | STRUCT NAME        { ExTagType($$, btStruct, $2); }
  | UNION NAME         { ExTagType($$, btUnion, $2); }
  | ENUM NAME          { ExTagType($$, btEnum, $2); }
  ;

int_words
  : CHAR_KW   { ExBasicType($$, btChar); }
  | SHORT     { ExBasicType($$, btShort); }
  | SHORT INT { ExBasicType($$, btShort); }
  | INT       { ExBasicType($$, btInt); }
  | LONG      { ExBasicType($$, btLong); }
  | LONG INT  { ExBasicType($$, btLong); }
  ;

/* A declarator as a list of levels, innermost first. */
abs_decl
  : STAR                { ExLevels($$, tqPtr, nullptr); }
  | STAR abs_decl       { ExLevels($$, tqPtr, &$2); }
  | direct_abs
  ;

direct_abs
  : LPAREN abs_decl RPAREN   { $$ = $2; }
  | LBRACK RBRACK            { ExLevels($$, tqArray, nullptr); }
  | LPAREN RPAREN            { ExLevels($$, tqProc, nullptr); }
  | direct_abs LBRACK RBRACK { ExLevels($$, tqArray, &$1); }
  | direct_abs LPAREN RPAREN { ExLevels($$, tqProc, &$1); }
  ;

%%

static_assert(EX_NAME == 310 && EX_SPACE == 339 && EX_DIV == 308);

int RunExprParser(ExprParse& parse) { return yyparse(parse); }
