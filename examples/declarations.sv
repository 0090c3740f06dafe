// The types of a small memory bus and a module that drives it: enums, packed and unpacked
// structs and unions, type references, a nettype, and nets of every kind.
package mem_pkg;
  localparam int unsigned ADDR_WIDTH = 16;
  localparam int unsigned DATA_WIDTH = 32;

  typedef logic [ADDR_WIDTH-1:0] addr_t;
  typedef logic [DATA_WIDTH-1:0] data_t;
  typedef logic [DATA_WIDTH/8-1:0] strb_t;

  typedef enum logic [1:0] {
    OKAY   = 2'b00,
    EXOKAY = 2'b01,
    SLVERR = 2'b10,
    DECERR = 2'b11
  } resp_e;

  typedef enum {IDLE, READ, WRITE, WAIT[2]} state_e;

  typedef struct packed {
    addr_t addr;
    logic  write;
    strb_t strb;
    data_t data;
  } req_t;

  typedef struct packed {
    data_t data;
    resp_e resp;
  } rsp_t;

  typedef union packed {
    data_t   word;
    logic [3:0][7:0] bytes;
  } beat_u;

  typedef struct {
    int unsigned reads;
    int unsigned writes;
    real         utilisation;
    string       name;
  } stats_t;

  typedef type(req_t) request_t;
  typedef req_t req_queue_t [$];
  typedef rsp_t rsp_table_t [addr_t];

  nettype logic [DATA_WIDTH-1:0] bus_net;
endpackage : mem_pkg

module mem_port import mem_pkg::*; (
  input  logic clk,
  input  logic rst_n,
  input  req_t req,
  output rsp_t rsp
);
  wire (strong0, weak1) #(1, 2) ready = 1'b1;
  tri1 [3:0] pending;
  wand scalared any_error;
  trireg (medium) vectored [7:0] held;
  interconnect [DATA_WIDTH-1:0] link;
  wire #2 delayed_write = req.write;
  bus_net shared;
  state_e state;
  var stats_t stats;
  beat_u beat = '0;
  genvar lane;
  specparam tSetup = 1:2:3, PATHPULSE$ = (1, 2);
endmodule : mem_port
